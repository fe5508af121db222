#!/usr/bin/env bash
# The demo's options that a user can get wrong, each refused before anything
# runs: exit code 2 and a line that says what is wrong. A table of command
# lines, each with a text its error line must hold.
#
#   demo_options_test.sh DEMO_COMMAND...
set -u
demo=("$@")
cases=(
  "--host-work half|must list 0"
  "--host-work 0,0|lists 0 twice"
  "--host-work 0,most|not \"most\""
  "--host-work 0,|not \"\""
  "--host-work|--host-work needs LIST"
  "--frames 0|--frames and --rounds need at least 1"
)
failed=0
for c in "${cases[@]}"; do
  read -r -a args <<<"${c%%|*}"
  expected=${c#*|}
  said=$("${demo[@]}" "${args[@]}" 2>&1)
  rc=$?
  if [ "$rc" -ne 2 ] || [[ "$said" != *"$expected"* ]]; then
    echo "demo options: ${c%%|*}: exit code $rc, said: $said (expected code 2 and: $expected)"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "demo options: every wrong option refused with what is wrong"
