#!/usr/bin/env bash
# The run-to-end wrapper's own test, in three parts:
# - verdicts: it passes the whole run of ending_program only, and rejects the
#   one that exits 0 early, the one that crashes after GoogleTest's closing
#   line and the one that reports a failure;
# - what stops a run: a hang (the test main's limit, a watchdog, the wrapper's
#   own limit for a program that cannot end itself) and a thread left running,
#   each of them real and put in by the test main's fault switch, fails its
#   test soon after its limit and writes the stop file naming it;
# - a run that meets a hang stops: in a small CTest run, the test that meets
#   it fails at its limit, the test running beside it is ended, and every test
#   after it fails at once, so the run takes seconds instead of their limits.
#
#   run_to_end_test.sh WRAPPER PROGRAM HANGING_PROGRAM CTEST CMAKE EMULATOR...
set -u
wrapper=$1
program=$2
hanging=$3
ctest=$4
cmake=$5
shift 5
emulator=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "run_to_end_test: FAILED: $*"
  failures=$((failures + 1))
}
# The output of the runs inside, shown indented: a line of it must not read,
# to the wrapper that runs this test, as this test's own hang.
show() {
  printf '%s\n' "$1" | tail -n "${2:-6}" | sed 's/^/  | /'
}

# Verdicts.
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
    fail "a program that ends as '$mode' must be $want"
    show "$output"
  fi
}

verdict whole passed
verdict early rejected
verdict crash rejected
# ...at once and saying why, not after Wine's debugger or its box.
if ! printf '%s\n' "$output" | grep -q 'test main: FAILED: exception 0xC0000005 at .*: a crash'; then
  fail "a crash must end the program with the test main's line"
fi
verdict failed rejected

# What stops a run. Each row runs in the background with a stop file of its
# own; all run at once, so the part takes as long as its longest row.
#   name | limit (s) | most seconds it may take | what the stop file must say | environment | wrapper mode and command
stop_rows=(
  "hang|5|25|Hanging.WaitsForEver: test main: FAILED: Hanging.WaitsForEver still ran after 5 s: a hang||--gtest|$hanging|--gtest_filter=Hanging.WaitsForEver"
  "watchdog|60|25|Hanging.WaitsForEverUnderAWatchdog: FAILED: the wait for ever did not finish within 2 s; ending the test process||--gtest|$hanging|--gtest_filter=Hanging.WaitsForEverUnderAWatchdog"
  "thread left running|60|40|Hanging.LeavesAThreadRunning: test main: FAILED: thread [0-9]+ still runs 10 s after the tests ended: a thread left running||--gtest|$hanging|--gtest_filter=Hanging.LeavesAThreadRunning"
  "fault switch: hang|5|25|Hanging.RunsOnTheTestMainsLargeStack: test main: FAILED: Hanging.RunsOnTheTestMainsLargeStack still ran after 5 s: a hang|BRENNIK_TEST_MAIN_FAULT=hang|--gtest|$hanging|--gtest_filter=Hanging.RunsOnTheTestMainsLargeStack"
  "fault switch: thread|60|40|Hanging.RunsOnTheTestMainsLargeStack: test main: FAILED: thread [0-9]+ still runs 10 s after the tests ended: a thread left running|BRENNIK_TEST_MAIN_FAULT=thread|--gtest|$hanging|--gtest_filter=Hanging.RunsOnTheTestMainsLargeStack"
  "no limit of its own|3|45|stuck: run-to-end: FAILED: the command still ran after 23 s: a hang||--last-line=never printed|$program|stuck"
)
run_stop_row() {
  local index=$1 name limit most want environment mode command args rc start
  IFS='|' read -r name limit most want environment mode command args <<<"${stop_rows[$index]}"
  local named=()
  if [ "$mode" != --gtest ]; then
    named=(--name="$args")  # a GoogleTest test is named by its filter
  fi
  start=$SECONDS
  env $environment "$wrapper" --limit="$limit" --stop-file="$work/row$index.stop" "${named[@]}" \
    "$mode" "${emulator[@]}" "$command" "$args" </dev/null >"$work/row$index.out" 2>&1
  rc=$?
  echo "$rc $((SECONDS - start))" >"$work/row$index.result"
}
for i in "${!stop_rows[@]}"; do
  run_stop_row "$i" &
done
wait
for i in "${!stop_rows[@]}"; do
  IFS='|' read -r name limit most want _ <<<"${stop_rows[$i]}"
  read -r rc seconds <"$work/row$i.result"
  echo "run_to_end_test: $name: wrapper exit code $rc after $seconds s"
  if [ "$rc" -eq 0 ]; then
    fail "$name: the test must fail"
  fi
  if [ "$seconds" -gt "$most" ]; then
    fail "$name: took $seconds s, more than $most s"
  fi
  if [ ! -f "$work/row$i.stop" ] || ! grep -Exq -- "$want" "$work/row$i.stop"; then
    fail "$name: the stop file must say: $want"
    show "$(cat "$work/row$i.stop" 2>/dev/null)" 1
    show "$(cat "$work/row$i.out")"
  fi
done

# A run that meets a hang stops. The first test hangs (the fault switch, its
# limit 5 s); the one beside it would wait for ever (its limit 200 s); six
# more start after the first. A stop file left by an earlier run is removed as
# the run starts.
run=$work/run
stop=$run/stopped.txt
mkdir -p "$run"
echo "an earlier run's stop" >"$stop"
quote() {
  printf '"%s" ' "$@"
}
gtest_case() {  # name limit filter
  echo "add_test($1 $(quote "$wrapper" --limit="$2" --stop-file="$stop" --gtest "${emulator[@]}" \
                              "$hanging" --gtest_filter="$3"))"
  echo "set_tests_properties($1 PROPERTIES FIXTURES_REQUIRED run)"
}
{
  echo "add_test(test_run_starts $(quote "$cmake" -E rm -f "$stop"))"
  echo "set_tests_properties(test_run_starts PROPERTIES FIXTURES_SETUP run)"
  gtest_case first 5 Hanging.RunsOnTheTestMainsLargeStack
  echo "set_tests_properties(first PROPERTIES ENVIRONMENT BRENNIK_TEST_MAIN_FAULT=hang)"
  gtest_case beside 200 Hanging.WaitsForEver
  for i in 1 2 3 4 5 6; do
    gtest_case "after_$i" 200 Hanging.RunsOnTheTestMainsLargeStack
    echo "set_tests_properties(after_$i PROPERTIES DEPENDS first)"
  done
} >"$run/CTestTestfile.cmake"
start=$SECONDS
output=$("$ctest" --test-dir "$run" -j 2 --output-on-failure --timeout 300 </dev/null 2>&1)
seconds=$((SECONDS - start))
echo "run_to_end_test: a run of 8 tests that meets a hang: $seconds s"
first_line='Hanging.RunsOnTheTestMainsLargeStack: test main: FAILED: Hanging.RunsOnTheTestMainsLargeStack still ran after 5 s: a hang'
if [ "$seconds" -gt 60 ]; then
  fail "the run took $seconds s: it must stop soon after the first test's 5 s"
fi
if ! grep -Fxq -- "$first_line" "$stop" 2>/dev/null; then
  fail "the stop file must name the first test and its hang"
fi
ended=$(printf '%s\n' "$output" | grep -Fxc "run-to-end: FAILED: ended while it ran: the test run was stopped by: $first_line")
not_run=$(printf '%s\n' "$output" | grep -Fxc "run-to-end: FAILED: not run: the test run was stopped by: $first_line")
echo "run_to_end_test: ended while running: $ended, not run: $not_run"
if [ "$ended" -ne 1 ] || [ "$not_run" -ne 6 ]; then
  fail "the test beside the first must be ended and the six after it not run"
fi
if ! printf '%s\n' "$output" | grep -Eq '^1[1-2]% tests passed, 8 tests failed out of 9'; then
  fail "only the run's first step may pass"
fi
if [ "$failures" -ne 0 ]; then
  show "$output" 30
fi

if [ "$failures" -eq 0 ]; then
  echo "run_to_end_test: every verdict as expected"
fi
exit "$failures"
