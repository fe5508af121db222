#!/usr/bin/env bash
# Builds everything, then makes the release archives, one per worker count, in
# $BUILD_DIR/release (default: build/release) beside the text that says which
# one to take, and lists them.
set -euo pipefail
cd "$(dirname "$0")/.."
: "${BUILD_DIR:=build}"
export BUILD_DIR
./tools/build.sh
cmake --build "$BUILD_DIR" --target release >/dev/null
ls -1 "$BUILD_DIR"/release/*.zip "$BUILD_DIR"/release/*-choose.txt
