#!/usr/bin/env bash
# Runs the demo as a user runs it and checks what it leaves in its folder:
# report.txt must hold every line the demo printed, on standard output and
# standard error together as a terminal shows them, in the same order, and
# nothing else; speedup.svg must be a whole SVG picture (its layout keeps its
# texts apart: demo/chart_check/); the demo must have ended with its own
# closing line. And the host's settings the command's --host-work lists must
# all have been played: a line for each play with the host busy in every
# round, a table of medians for each setting with a row for every deliverable,
# and the host's wait in each row its share of B / N: the same B for every
# deliverable and setting. Prints its own closing line only when all of it
# holds.
#
#   demo_run_test.sh OUT_DIR DEMO_CLOSING_LINE --demo DEMO_COMMAND...
#
# DEMO_COMMAND must name --host-work: the settings it lists are the tables the
# check expects.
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
host_work=
for ((i = 0; i + 1 < ${#demo[@]}; i++)); do
  if [ "${demo[i]}" = --host-work ]; then
    host_work=${demo[i + 1]}
  fi
done
if [ -z "$host_work" ]; then
  echo "demo_run_test.sh: the demo command must name --host-work" >&2
  exit 2
fi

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
# The host's settings: each listed one's table, none other, each with the same
# deliverables; the waits: none with the host idle, and with it busy, wait x N /
# share the same B in every row (3 significant digits each: within 2 %).
host_checks=$(awk -v listed="$host_work" '
  BEGIN {
    split("0 half all", names, " ")
    share["0"] = 0; share["half"] = 0.5; share["all"] = 1
    title["0"] = "host idle between calls:"
    title["half"] = "host busy for half of B / N after each call:"
    title["all"] = "host busy for all of B / N after each call:"
    n = split(listed, want, ",")
    for (i = 1; i <= n; i++) wanted[want[i]] = 1
    for (k in title) byTitle[title[k]] = k
  }
  ($0 in byTitle) { table = byTitle[$0]; seen[table]++; next }
  table != "" && /^subject  / { next }
  table != "" && !/  / { table = ""; next }
  table != "" {
    split($0, cell, /  +/)
    if (cell[1] == "body alone") { if (table != "0") print "the body alone in the table of " table; next }
    rows[table] = rows[table] " " cell[1]
    split(cell[3], wait, " ")
    if (table == "0") {
      if (wait[1] != "0") print "a wait with the host idle: " $0
    } else {
      b = wait[1] * cell[2] / share[table]
      if (b <= 0) print "no wait with the host busy: " $0
      if (first == 0) first = b
      else if (b < first * 0.98 || b > first * 1.02) print "wait x N / share is not one B: " $0
    }
  }
  /^  round [0-9]+ of [0-9]+: .*, host busy / { busyPlays++ }
  /^  round [0-9]+ of [0-9]+: / { split($0, r, /[ :]+/); rounds = r[5] }
  END {
    for (k in title) {
      if ((k in wanted) && seen[k] != 1) print "no single table for --host-work " k
      if (!(k in wanted) && seen[k] > 0) print "a table for " k ", which was not asked for"
    }
    deliverables = split(rows["0"], d, " ")
    if (deliverables == 0) print "no deliverable in the table of the host idle"
    busy = 0
    for (k in wanted) {
      if (k != "0") busy++
      if (rows[k] != rows["0"]) print "the table of " k " has" rows[k] ", not" rows["0"]
    }
    if (busyPlays != rounds * 2 * deliverables * busy) {
      print busyPlays " plays with the host busy, not " rounds " rounds x " deliverables \
        " deliverables and their plain threads x " busy " settings"
    }
  }' "$terminal")
[ -z "$host_checks" ] || fail "the host's settings were not all played as listed:
$host_checks"
[ "$(head -c 5 "$out/speedup.svg")" = "<svg " ] && [ "$(tail -n 1 "$out/speedup.svg")" = "</svg>" ] ||
  fail "speedup.svg is not a whole SVG picture"
echo "demo run: report.txt is what the demo printed, line for line; every host setting played; speedup.svg is whole"
