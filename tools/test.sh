#!/usr/bin/env bash
# The test command: sets the machine up if needed, builds everything and runs
# every test under Wine. The last lines are CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
: "${BUILD_DIR:=build}"
export BUILD_DIR
BUILD_DIR="$BUILD_DIR" ./tools/build.sh
. tools/wine-env.sh
wine_start
trap wine_stop EXIT
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 900 "$@"
