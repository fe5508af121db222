#!/usr/bin/env bash
# Runs the demo as a user runs it and checks what it leaves in its folder:
# report.txt must hold every line the demo printed, on standard output and
# standard error together as a terminal shows them, in the same order, and
# nothing else; speedup.svg must pass the chart check; the demo must have
# ended with its own closing line. Prints its own closing line only when all
# of it holds.
#
#   demo_run_test.sh OUT_DIR DEMO_CLOSING_LINE --chart-check CHECK_COMMAND...
#                    --demo DEMO_COMMAND...
#
# CHECK_COMMAND gets the chart's path as its last argument.
set -u
out=$1
demo_closing=$2
shift 2
check=()
demo=()
list=
for arg in "$@"; do
  case "$list:$arg" in
    *:--chart-check) list=check ;;
    check:--demo) list=demo ;;
    check:*) check+=("$arg") ;;
    demo:*) demo+=("$arg") ;;
    *) echo "usage: demo_run_test.sh OUT_DIR DEMO_CLOSING_LINE --chart-check COMMAND... --demo COMMAND..." >&2
       exit 2 ;;
  esac
done

fail() {
  echo "demo run: FAILED: $*"
  exit 1
}

# A report or chart left by an earlier run must not pass for this one's.
rm -rf -- "$out"
terminal=$(mktemp)
trap 'rm -f "$terminal"' EXIT
# One file for both streams, as a terminal is one: each write lands in the
# order the demo made it.
"${demo[@]}" >"$terminal" 2>&1
rc=$?
cat "$terminal"
[ "$rc" -eq 0 ] || fail "the demo exited with code $rc"
[ "$(tail -n 1 "$terminal")" = "$demo_closing" ] ||
  fail "the demo's last line is not its closing line: $demo_closing"
[ -f "$out/report.txt" ] || fail "the demo left no report.txt in $out"
if ! diff -u --label printed --label report.txt "$terminal" "$out/report.txt"; then
  fail "report.txt is not what the demo printed (the lines above differ)"
fi
# The check's closing line too: under Wine a crash can end a process with 0.
checked=$("${check[@]}" "$out/speedup.svg" 2>&1)
rc=$?
echo "$checked"
[ "$rc" -eq 0 ] && [ "$(printf '%s\n' "$checked" | tr -d '\r' | tail -n 1)" = "speedup chart: no fault found" ] ||
  fail "the chart check found faults in speedup.svg or did not end (code $rc)"
echo "demo run: report.txt is what the demo printed, line for line; speedup.svg has no fault"
