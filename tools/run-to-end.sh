#!/usr/bin/env bash
# Runs one test command and passes it only when the command ran to its own end.
#
#   run-to-end.sh --gtest COMMAND [ARG...]          one GoogleTest test
#   run-to-end.sh --last-line=TEXT COMMAND [ARG...] any other program
#
# A plug-in's fatal error ends the process with exit code 0, and so can a crash
# under Wine, so a zero exit code alone says nothing. The test passes only when
# the command exited 0 AND its output holds its own closing line: for GoogleTest
# the summary "[  PASSED  ] 1 test." (CTest runs one test per process) and,
# as the very last line, the project's test main's "test main: ended with code
# 0", which it prints after every thread has ended and nothing after (a crash
# before it leaves it out, whatever the exit code); else a line equal to TEXT.
# The verdict is this script's exit code and its last line, which CTest matches
# as well.
#
# GoogleTest's listing (--gtest_list_tests) is passed through untouched: CTest
# parses it to find the tests.
set -u
last_line=
case "${1:-}" in
  --gtest) end_line='[  PASSED  ] 1 test.'; last_line='test main: ended with code 0' ;;
  --last-line=*) end_line=${1#--last-line=} ;;
  *) echo "usage: run-to-end.sh --gtest|--last-line=TEXT COMMAND [ARG...]" >&2; exit 2 ;;
esac
shift

for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then
    exec "$@"
  fi
done

output_file=$(mktemp)
trap 'rm -f "$output_file"' EXIT
"$@" 2>&1 | tee "$output_file"
rc=${PIPESTATUS[0]}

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
