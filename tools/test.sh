#!/usr/bin/env bash
# The test command: sets the machine up if needed, builds everything and runs
# every test under Wine. The last lines are CTest's summary, and after it the
# test that stopped the run, if a hang or a thread left running did. Each
# test's time limits are set where the tests are made
# (cmake/BrennikGoogleTest.cmake), not here.
set -euo pipefail
. "$(dirname "$0")/prepare.sh"
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${JOBS:-$(nproc)}" "$@" || status=$?
stop_file="$BUILD_DIR/test-run-stopped.txt"
if [ -f "$stop_file" ]; then
  echo "The test run was stopped by: $(head -n 1 "$stop_file")"
fi
exit "$status"
