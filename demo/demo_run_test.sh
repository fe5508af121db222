#!/usr/bin/env bash
# Runs the demo as a user runs it and checks what it leaves in its folder:
# report.txt must hold every line the demo printed, on standard output and
# standard error together as a terminal shows them, in the same order, and
# nothing else; speedup.svg must be a whole SVG picture (its layout keeps its
# texts apart: demo/chart_check/); the demo must have ended with its own
# closing line. Prints its own closing line only when all of it holds.
#
#   demo_run_test.sh OUT_DIR DEMO_CLOSING_LINE --demo DEMO_COMMAND...
#
# OUT_DIR may hold letters beyond ASCII: the demo's is run under a UTF-8
# locale, in which Wine names such files.
set -u
out=$1
demo_closing=$2
shift 2
if [ "${1:-}" != --demo ]; then
  echo "usage: demo_run_test.sh OUT_DIR DEMO_CLOSING_LINE --demo COMMAND..." >&2
  exit 2
fi
shift
demo=("$@")
export LC_ALL=C.UTF-8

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
# The table of medians in columns: every cell of a left-aligned column starts
# where its heading does, the right-aligned counts end where theirs does (the
# small clip plays at hundreds of frames per second, figures of three digits).
misaligned=$(awk '
  function starts(line, at,    n, i, s) {
    n = 0; s = 1
    for (i = 1; i <= length(line); i++) {
      if (substr(line, i, 1) != " " && (i == 1 || substr(line, i - 2, 2) == "  ")) {
        at[++n] = i
      }
    }
    return n
  }
  /^subject  / { n = starts($0, head); inside = 1; next }
  inside && !/  / { inside = 0 }
  inside {
    m = starts($0, cell)
    if (m != n) { print "columns: " $0; next }
    for (c = 3; c <= n; c++) if (cell[c] != head[c]) print "column " c ": " $0
  }' "$terminal")
[ -z "$misaligned" ] || fail "the table of medians is not in columns:
$misaligned"
[ "$(head -c 5 "$out/speedup.svg")" = "<svg " ] && [ "$(tail -n 1 "$out/speedup.svg")" = "</svg>" ] ||
  fail "speedup.svg is not a whole SVG picture"
echo "demo run: report.txt is what the demo printed, line for line; speedup.svg is whole"
