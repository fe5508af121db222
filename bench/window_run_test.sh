#!/usr/bin/env bash
# Runs the benchmark's window section on a small clip and checks the shape of
# what it printed, never its speed: a table for each host setting, each with a
# row for every deliverable (and the body alone's in the table of the host
# idle), each row with its calls (K x N window calls in a run, K from the
# command's --windows) and six figures, each "median (min..max)" with min <=
# median <= max; the median, the 90th percentile and the longest wait in that
# order; B and the play's time per frame above 0; and every window call
# answered by the body itself. Prints its own closing line only when all of it
# holds.
#
#   window_run_test.sh WORKER_COUNTS --bench BENCH_COMMAND...
#
# WORKER_COUNTS: the build's, comma-separated ("2,3,4,6,8"). BENCH_COMMAND
# must name --only window and --windows.
set -u
counts=$1
shift
if [ "${1:-}" != --bench ]; then
  echo "usage: window_run_test.sh WORKER_COUNTS --bench COMMAND..." >&2
  exit 2
fi
shift
bench=("$@")
windows=
only=
for ((i = 0; i + 1 < ${#bench[@]}; i++)); do
  case "${bench[i]}" in
    --windows) windows=${bench[i + 1]} ;;
    --only) only=${bench[i + 1]} ;;
  esac
done
if [ -z "$windows" ] || [ "$only" != window ]; then
  echo "window_run_test.sh: the bench command must name --only window and --windows" >&2
  exit 2
fi

fail() {
  echo "bench window run: FAILED: $*"
  exit 1
}

printed=$(mktemp)
progress=$(mktemp)
trap 'rm -f "$printed" "$progress"' EXIT
"${bench[@]}" >"$printed" 2>"$progress"
rc=$?
cat "$progress" "$printed"
[ "$rc" -eq 0 ] || fail "the benchmark exited with code $rc"
grep -q '^the window section took ' "$printed" || fail "the window section did not end"

problems=$(tr -d '\r' <"$printed" | awk -v counts="$counts" -v windows="$windows" '
  BEGIN {
    n = split(counts, count, ",")
    most = 0
    for (i = 1; i <= n; i++) {
      calls["brennik-w" count[i]] = windows * count[i]
      if (count[i] + 0 > most) most = count[i] + 0
    }
    calls["body alone"] = windows * most
    title["host idle between calls"] = "idle"
    title["host busy for half of B / N after each call"] = "half"
  }
  # A figure "median (min..max)": its three values into v, or a complaint.
  function spread(text, v, what, row) {
    if (text !~ /^[0-9]+\.[0-9]+ \([0-9]+\.[0-9]+\.\.[0-9]+\.[0-9]+\)$/) {
      print "not a median (min..max): " what " \"" text "\" in: " row
      return 0
    }
    split(text, p, /[ ()]|\.\./)
    v[1] = p[1] + 0; v[2] = p[3] + 0; v[3] = p[4] + 0
    if (!(v[2] <= v[1] && v[1] <= v[3])) print "min <= median <= max fails: " what " in: " row
    return 1
  }
  ($0 in title) { table = title[$0]; tables[table]++; next }
  table != "" && /^subject  / { next }
  table != "" && $0 == "" { table = ""; next }
  table != "" {
    label = substr($0, 1, 11); sub(/ +$/, "", label)
    rest = substr($0, 12)
    if (!(label in calls)) { print "a row of no subject: " $0; next }
    if (label == "body alone" && table != "idle") print "the body alone with the host busy: " $0
    rows[table, label]++
    ncells = split(rest, cell, /  +/)
    sub(/^ +/, "", cell[1])
    if (cell[1] == "") { for (i = 1; i < ncells; i++) cell[i] = cell[i + 1]; ncells-- }
    if (ncells != 7) { print ncells " cells, not calls and six figures: " $0; next }
    if (cell[1] != calls[label]) print cell[1] " calls, not " calls[label] ": " $0
    ok = spread(cell[2], med, "median", $0) && spread(cell[3], p90, "90th percentile", $0) &&
         spread(cell[4], top, "longest", $0) && spread(cell[5], b, "B", $0) &&
         spread(cell[6], ratio, "longest / B", $0) && spread(cell[7], frame, "play per frame", $0)
    if (!ok) next
    for (i = 1; i <= 3; i++) {
      if (!(med[i] <= p90[i] && p90[i] <= top[i])) print "median <= 90th percentile <= longest fails: " $0
      if (b[i] <= 0) print "B is not above 0: " $0
      if (frame[i] <= 0) print "no time per frame: " $0
    }
  }
  /^  [^ ].*: (yes|NO)/ {
    split($0, a, ": "); who = a[1]; sub(/^  /, "", who)
    answers[who] = $0
  }
  END {
    for (t in title) {
      k = title[t]
      if (tables[k] != 1) print tables[k] + 0 " tables \"" t "\", not one"
    }
    for (s in calls) {
      if (rows["idle", s] != 1) print rows["idle", s] + 0 " rows of " s " with the host idle, not one"
      if (s != "body alone" && rows["half", s] != 1) {
        print rows["half", s] + 0 " rows of " s " with the host busy, not one"
      }
      if (answers[s] != "  " s ": yes") print "the window calls of " s ": \"" answers[s] "\""
    }
  }')
[ -z "$problems" ] || fail "the window section's tables are not as they should be:
$problems"
echo "bench window run: a table for each host setting, a row for every deliverable, sane figures"
