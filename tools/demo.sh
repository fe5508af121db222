#!/usr/bin/env bash
# The main job, shown: builds what it needs (showing its progress), then plays
# a full-HD clip through the test body alone and through each deliverable in
# the stand-in host under Wine, in rounds, beside the machine's own limit (N
# body copies on N plain threads), and compares every output frame with the
# body alone's byte for byte. Prints the machine and a table of medians with
# their ranges; leaves the pictures, a speedup chart and report.txt (every line
# the demo printed, as printed) in one folder (default: $BUILD_DIR/demo-output).
#
#   tools/demo.sh [OPTION...]     (--help lists them with their defaults)
#
# How long it takes depends on the machine and its load: the demo's last lines
# say how long its run took.
set -euo pipefail
# The output folder is the user's own path: made absolute here, before the
# prepare step goes to the project root.
out=""
args=()
while [ $# -gt 0 ]; do
  if [ "$1" = --out ]; then
    if [ $# -lt 2 ]; then
      echo "tools/demo.sh: --out needs DIR" >&2
      exit 2
    fi
    out=$(realpath -m -- "$2")
    shift 2
  else
    args+=("$1")
    shift
  fi
done
build_targets=(brennik_demo)
. "$(dirname "$0")/prepare.sh"
: "${out:=$(cd "$BUILD_DIR" && pwd)/demo-output}"
demo=("$BUILD_DIR/bin/brennik_demo.exe" --out "$out" ${args[@]+"${args[@]}"})
for arg in ${args[@]+"${args[@]}"}; do
  if [ "$arg" = --help ] || [ "$arg" = -h ]; then
    wine "${demo[@]}"
    exit
  fi
done
mkdir -p "$out"
# The demo writes report.txt itself, as it prints: the machine, the rounds as
# they end, the tables and its closing lines.
wine "${demo[@]}"
