#!/usr/bin/env bash
# Configures and builds into $BUILD_DIR (default: build), JOBS jobs at once
# (default: every core): everything (the deliverables, the stand-in host, the
# test body and the tests), or only the targets named as arguments and what
# they need. Shows a line per finished target with CMake's percentage; the
# whole log goes to $BUILD_DIR/build.log.
#
#   tools/build.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/tools/setup.sh"
: "${BUILD_DIR:=build}"
jobs=${JOBS:-$(nproc)}
what=${*:-everything}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  echo "building $what into $BUILD_DIR/ for the first time: this takes a few minutes" >&2
  # The build type is the project's own default (CMakeLists.txt).
  cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
else
  echo "building $what in $BUILD_DIR/ (only what changed)" >&2
fi
log="$BUILD_DIR/build.log"
target_args=()
for t in "$@"; do
  target_args+=(--target "$t")
done
start=$SECONDS
# One line per finished target, as "[ 42%] target"; awk, unlike grep, ends with
# status 0 when nothing matched, so pipefail reports only the build's own.
if ! cmake --build "$BUILD_DIR" -j "$jobs" ${target_args[@]+"${target_args[@]}"} 2>&1 |
     tee "$log" |
     awk '/Built target/ { pct = match($0, /^\[ *[0-9]+%\]/) ? substr($0, RSTART, RLENGTH) : "";
                           printf "  %s %s\n", pct, $NF; fflush() }' >&2; then
  # The diagnostics by their form (a file name may hold "error" too), or the
  # log's end when the failure left none.
  errors=$(tools/build-summary.sh errors "$log")
  if [ -n "$errors" ]; then
    printf '%s\n' "$errors" | head -n 40 >&2
  else
    tail -n 40 "$log" >&2
  fi
  echo "build failed; the whole log is $log" >&2
  exit 1
fi
tools/build-summary.sh warnings "$log" >&2
echo "built in $((SECONDS - start)) s; the whole log is $log" >&2
