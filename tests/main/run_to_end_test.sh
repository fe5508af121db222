#!/usr/bin/env bash
# The run-to-end wrapper's own test: runs ending_program under it in each of
# the ways a test program can end, and fails unless the wrapper passes the
# whole run only, and rejects the one that exits 0 early, the one that
# crashes after GoogleTest's closing line, the one that reports a failure and
# a test program that hangs (which the test main must end within its limit,
# here shortened to 10 s).
#
#   run_to_end_test.sh WRAPPER PROGRAM HANGING_PROGRAM EMULATOR...
set -u
wrapper=$1
program=$2
hanging=$3
shift 3
emulator=("$@")
failures=0

output=
verdict() {
  local mode=$1 want=$2 rc got
  output=$("$wrapper" --gtest "${emulator[@]}" "$program" "$mode" </dev/null 2>&1)
  rc=$?
  got=rejected
  if [ "$rc" -eq 0 ] && [ "$(printf '%s\n' "$output" | tail -n 1)" = "run-to-end: RAN TO END" ]; then
    got=passed
  fi
  echo "run_to_end_test: $mode: $got (wrapper exit code $rc)"
  if [ "$got" != "$want" ]; then
    echo "run_to_end_test: FAILED: a program that ends as '$mode' must be $want"
    failures=$((failures + 1))
  fi
}

verdict whole passed
verdict early rejected
verdict crash rejected
# ...at once and saying why, not after Wine's debugger or its box.
if ! printf '%s\n' "$output" | grep -q 'test main: FAILED: exception 0xC0000005 at .*: a crash'; then
  echo "run_to_end_test: FAILED: a crash must end the program with the test main's line"
  failures=$((failures + 1))
fi
verdict failed rejected

# The hang: rejected, with the test main's own reason, long before CTest's limit.
start=$SECONDS
output=$(BRENNIK_TEST_TIME_LIMIT_S=10 timeout 300 "$wrapper" --gtest "${emulator[@]}" "$hanging" \
           </dev/null 2>&1)
rc=$?
echo "run_to_end_test: hang: wrapper exit code $rc after $((SECONDS - start)) s"
if [ "$rc" -eq 0 ] || ! printf '%s\n' "$output" | grep -q 'test main: FAILED: .* a hang'; then
  echo "run_to_end_test: FAILED: a hanging program must be ended and rejected as a hang"
  printf '%s\n' "$output" | tail -n 5
  failures=$((failures + 1))
fi
if [ "$failures" -eq 0 ]; then
  echo "run_to_end_test: every verdict as expected"
fi
exit "$failures"
