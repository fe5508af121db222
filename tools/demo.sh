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
: "${BUILD_DIR:=build}"
# The output folder is the user's own path: made absolute here, before the
# prepare step goes to the project root.
out=""
help=""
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
    if [ "$1" = --help ] || [ "$1" = -h ]; then
      help=1
    fi
    args+=("$1")
    shift
  fi
done

# Help asks for neither set-up nor a build: the demo built already says it all
# (its options with their defaults, and what the workload costs on this
# machine, which it measures); before the first build there is only this.
if [ -n "$help" ]; then
  cd "$(dirname "$0")/.."
  demo="$BUILD_DIR/bin/brennik_demo.exe"
  if [ -f "$demo" ] && command -v wine >/dev/null; then
    . tools/wine-env.sh
    wine_start
    trap wine_stop EXIT
    wine "$demo" ${args[@]+"${args[@]}"}
    exit
  fi
  cat <<'HELP'
usage: tools/demo.sh [OPTION...]
Plays a clip through the test body alone and through each deliverable the build
makes (brennik-wN) in the stand-in host, beside N copies of the body on N plain
threads without Brennik, compares every output frame with the body alone's, and
leaves a picture, a speedup chart and report.txt in its output folder.
Options: --frames N, --workload W, --rounds R, --size WxH, --host-work LIST,
--out DIR, --help.
The demo is not built yet: its first run sets up and builds it (a few minutes);
after that, --help lists every option with its default and measures what the
workload costs per frame on this machine.
HELP
  exit 0
fi

build_targets=(brennik_demo)
. "$(dirname "$0")/prepare.sh"
: "${out:=$(cd "$BUILD_DIR" && pwd)/demo-output}"
mkdir -p "$out"
# The demo writes report.txt itself, as it prints: the machine, the rounds as
# they end, the tables and its closing lines.
wine "$BUILD_DIR/bin/brennik_demo.exe" --out "$out" ${args[@]+"${args[@]}"}
