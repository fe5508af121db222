#!/usr/bin/env bash
# Runs one test command and passes it only when the command ran to its own end.
#
#   run-to-end.sh [OPTION...] --gtest COMMAND [ARG...]          one GoogleTest test
#   run-to-end.sh [OPTION...] --last-line=TEXT COMMAND [ARG...] any other program
#
#   --limit=S        the test program's time limit in seconds: handed to the
#                    test main (BRENNIK_TEST_TIME_LIMIT_S), and the command and
#                    every process it started are ended S + 20 s after it began
#   --stop-file=FILE the test run's stop file (below)
#   --name=NAME      the test's name in the stop file (a GoogleTest test's is
#                    taken from its --gtest_filter)
#
# A plug-in's fatal error ends the process with exit code 0, and so can a crash
# under Wine, so a zero exit code alone says nothing. The test passes only when
# the command exited 0 AND its output holds its own closing line: for GoogleTest
# the summary "[  PASSED  ] 1 test." (CTest runs one test per process) and,
# as the very last line, the project's test main's "test main: ended with code
# 0", which it prints after every thread has ended and nothing after (a crash
# before it leaves it out, whatever the exit code); else a line equal to TEXT.
# The verdict is this script's exit code, the test's only one; its last line
# says it in words.
#
# A hang or a thread left running is rarely one test's fault: every later test
# would meet it and wait out its limit. So the first test that meets one (the
# test main's or a watchdog's line saying so, or the command outliving its
# limit) writes the stop file with a line naming itself and the failure; a
# test that finds the file as it starts fails at once without running, and one
# that is running when it appears is ended. The run's first test removes it.
#
# GoogleTest's listing (--gtest_list_tests) is passed through untouched: CTest
# parses it to find the tests.
set -u
limit=
stop_file=
name=
while :; do
  case "${1:-}" in
    --limit=*) limit=${1#--limit=} ;;
    --stop-file=*) stop_file=${1#--stop-file=} ;;
    --name=*) name=${1#--name=} ;;
    *) break ;;
  esac
  shift
done
last_line=
case "${1:-}" in
  --gtest) end_line='[  PASSED  ] 1 test.'; last_line='test main: ended with code 0' ;;
  --last-line=*) end_line=${1#--last-line=} ;;
  *) echo "usage: run-to-end.sh [--limit=S] [--stop-file=FILE] [--name=NAME]" \
          "--gtest|--last-line=TEXT COMMAND [ARG...]" >&2; exit 2 ;;
esac
shift

for arg in "$@"; do
  case "$arg" in
    --gtest_list_tests) exec "$@" ;;
    --gtest_filter=*) [ -n "$name" ] || name=${arg#--gtest_filter=} ;;
  esac
done
[ -n "$name" ] || name=$(basename "${!#}")

# The lines that say a test met a hang or a thread left running: the test
# main's, and the fixture's watchdog's (tests/fixture/watchdog.cpp).
stop_lines='^(test main: FAILED: .*: (a hang|a thread left running)|FAILED: .* did not finish within [0-9]+ s; ending the test process)$'

stopped_by() {
  echo "run-to-end: FAILED: $1: the test run was stopped by: $(head -n 1 "$stop_file")"
  exit 1
}
if [ -n "$stop_file" ] && [ -e "$stop_file" ]; then
  stopped_by "not run"
fi

output_file=$(mktemp)
pid=
end_command() {
  # The command leads a process group of its own (setsid below): end the
  # processes it started with it, or they would keep the run's pipes open.
  [ -n "$pid" ] && kill -KILL -- "-$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
trap 'end_command; cat "$output_file"; rm -f "$output_file"; exit 1' TERM INT
trap 'rm -f "$output_file"' EXIT

if [ -n "$limit" ]; then
  export BRENNIK_TEST_TIME_LIMIT_S=$limit
fi
setsid "$@" </dev/null >"$output_file" 2>&1 &
pid=$!
start=$SECONDS
outcome=ended
# Most tests end within a second: look often at first, then once a second.
interval=0.05
while kill -0 "$pid" 2>/dev/null; do
  if [ -n "$stop_file" ] && [ -e "$stop_file" ]; then
    outcome=stopped
    break
  fi
  if [ -n "$limit" ] && [ $((SECONDS - start)) -ge $((limit + 20)) ]; then
    outcome="still ran after $((limit + 20)) s"
    break
  fi
  sleep "$interval"
  case $interval in 0.05) interval=0.1 ;; 0.1) interval=0.2 ;; 0.2) interval=0.5 ;; *) interval=1 ;; esac
done
if [ "$outcome" = ended ]; then
  wait "$pid"
  rc=$?
else
  end_command
  rc=1
fi
pid=
cat "$output_file"
if [ "$outcome" = stopped ]; then
  stopped_by "ended while it ran"
fi

# A hang or a thread left running stops the rest of the run.
reason=$(tr -d '\r' <"$output_file" | grep -E -m 1 -- "$stop_lines")
if [ "$outcome" != ended ]; then
  reason="run-to-end: FAILED: the command $outcome: a hang"
fi
if [ -n "$reason" ]; then
  echo "$reason"
  if [ -n "$stop_file" ]; then
    # noclobber: of tests that meet it at once, the first to write stays named.
    (set -C; echo "$name: $reason" >"$stop_file") 2>/dev/null
    echo "run-to-end: FAILED: the rest of the test run is stopped ($stop_file)"
  else
    echo "run-to-end: FAILED: a hang or a thread left running"
  fi
  exit 1
fi

if [ "$rc" -ne 0 ]; then
  echo "run-to-end: FAILED: the command exited with code $rc"
  exit 1
fi
if ! tr -d '\r' <"$output_file" | grep -Fxq -- "$end_line"; then
  echo "run-to-end: FAILED: exit code 0, but the command ended before its closing line: $end_line"
  exit 1
fi
if [ -n "$last_line" ] &&
   [ "$(tr -d '\r' <"$output_file" | awk 'NF { last = $0 } END { print last }')" != "$last_line" ]; then
  echo "run-to-end: FAILED: exit code 0, but the last line is not the test main's: $last_line"
  exit 1
fi
echo "run-to-end: RAN TO END"
