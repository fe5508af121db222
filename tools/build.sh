#!/usr/bin/env bash
# Configures and builds the deliverables, the stand-in host, the test body and
# the tests into $BUILD_DIR (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/tools/setup.sh"
: "${BUILD_DIR:=build}"
jobs=$(nproc)
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD_DIR" -j "$jobs" -- --no-print-directory 2>&1 | grep -vE '^\[ *[0-9]+%\]' || true
test "${PIPESTATUS[0]}" -eq 0
