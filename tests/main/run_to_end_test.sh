#!/usr/bin/env bash
# The run-to-end wrapper's own test: runs ending_program under it in each of
# the ways a test program can end, and fails unless the wrapper passes the
# whole run only, and rejects the one that exits 0 early and the one that
# crashes after its closing line.
#
#   run_to_end_test.sh WRAPPER PROGRAM EMULATOR...
set -u
wrapper=$1
program=$2
shift 2
emulator=("$@")
failures=0

verdict() {
  local mode=$1 want=$2 output rc got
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
if [ "$failures" -eq 0 ]; then
  echo "run_to_end_test: every verdict as expected"
fi
exit "$failures"
