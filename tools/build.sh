#!/usr/bin/env bash
# Configures and builds the deliverables, the stand-in host, the test body and
# the tests into $BUILD_DIR (default: build), JOBS jobs at once (default: every
# core).
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/tools/setup.sh"
: "${BUILD_DIR:=build}"
jobs=${JOBS:-$(nproc)}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
log="$BUILD_DIR/build.log"
if ! cmake --build "$BUILD_DIR" -j "$jobs" >"$log" 2>&1; then
  grep -E 'error|Error' "$log" | head -n 40 >&2 || tail -n 40 "$log" >&2
  echo "build failed; the whole log is $log" >&2
  exit 1
fi
grep -E 'warning:' "$log" >&2 || true
