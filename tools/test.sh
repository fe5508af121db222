#!/usr/bin/env bash
# The test command: sets the machine up if needed, builds everything and runs
# every test under Wine. The last lines are CTest's summary.
set -euo pipefail
. "$(dirname "$0")/prepare.sh"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 900 "$@"
