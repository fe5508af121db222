#!/usr/bin/env bash
# The benchmark: builds what is needed, then measures under Wine, on the same
# frames, the scaling of each deliverable over the body alone, the overhead of
# Brennik per frame and per cache hit, and the memory it commits. Prints the
# machine and the tables; a copy goes to $BUILD_DIR/bench-output.txt.
#
#   tools/bench.sh [--frames N] [--workload W] [--overhead-frames N] [--repeat R]
#                  [--size WxH] [--only scaling|overhead|memory]
#
# With the defaults a run takes a few minutes.
set -euo pipefail
. "$(dirname "$0")/prepare.sh"
report="$BUILD_DIR/bench-output.txt"
{
  echo "machine: $(nproc) cores (nproc), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
  echo "wine:    $(wine --version)"
  echo "date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo
  wine "$BUILD_DIR/bin/brennik_bench.exe" "$@"
} | tee "$report"
