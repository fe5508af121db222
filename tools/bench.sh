#!/usr/bin/env bash
# The benchmark: builds what it needs, then measures under Wine, on the same
# frames, the scaling of each deliverable over the body alone against N plain
# threads, with a heavy and a light body and a host that is idle or busy
# between its calls, scrubbing, the overhead of Brennik per frame and per
# cache hit, the memory it commits, and how long the host's window callback
# waits for the main body between the calls. Prints the machine and the tables; a
# copy goes to $BUILD_DIR/bench-output.txt.
#
#   tools/bench.sh [OPTION...]     (--help lists them with their defaults)
#
# With the defaults a run takes under 30 minutes on a 15-core machine where
# the heavy body costs about 60 ms a frame (docs/benchmark.md); the report
# says how long each section took.
set -euo pipefail
build_targets=(brennik_bench)
. "$(dirname "$0")/prepare.sh"
for arg in "$@"; do
  if [ "$arg" = --help ] || [ "$arg" = -h ]; then
    wine "$BUILD_DIR/bin/brennik_bench.exe" "$@"
    exit
  fi
done
report="$BUILD_DIR/bench-output.txt"
{
  machine_lines
  echo
  wine "$BUILD_DIR/bin/brennik_bench.exe" "$@"
} | tee "$report"
