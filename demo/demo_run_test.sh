#!/usr/bin/env bash
# Runs the demo as a user runs it and checks what it leaves in its folder:
# report.txt must hold every line the demo printed, on standard output and
# standard error together as a terminal shows them, in the same order, and
# nothing else; the demo must have ended with its own closing line. Prints its
# own closing line only when all of it holds.
#
#   demo_run_test.sh OUT_DIR DEMO_CLOSING_LINE -- DEMO_COMMAND...
set -u
out=$1
demo_closing=$2
shift 3

fail() {
  echo "demo run: FAILED: $*"
  exit 1
}

# A report left by an earlier run must not pass for this one's.
rm -rf -- "$out"
terminal=$(mktemp)
trap 'rm -f "$terminal"' EXIT
# One file for both streams, as a terminal is one: each write lands in the
# order the demo made it.
"$@" >"$terminal" 2>&1
rc=$?
cat "$terminal"
[ "$rc" -eq 0 ] || fail "the demo exited with code $rc"
[ "$(tail -n 1 "$terminal")" = "$demo_closing" ] ||
  fail "the demo's last line is not its closing line: $demo_closing"
[ -f "$out/report.txt" ] || fail "the demo left no report.txt in $out"
if ! diff -u --label printed --label report.txt "$terminal" "$out/report.txt"; then
  fail "report.txt is not what the demo printed (the lines above differ)"
fi
echo "demo run: report.txt is what the demo printed, line for line"
