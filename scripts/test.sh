#!/usr/bin/env bash
# The README's second command: builds everything and runs every test, the
# browser build's test in headless Chromium, the Windows build's test under
# wine (skipped where wine cannot run), each fuzz target on its kept inputs
# and on inputs made from them by seeded mutations (the same on every
# machine), and the whole suite again under ASan and UBSan.
# As root it installs the Debian packages it needs; otherwise it names them.
# JOBS sets the number of parallel jobs (default: every processor).
#
# It prints one line per stage with its time; each stage's whole output goes
# to build/test-logs/STAGE.log. A failing stage prints what failed in full
# (for the test runs: every failing test's output and ctest's summary) and
# ends the command; a summary of the stages closes every run.
set -uo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
export JOBS=${JOBS:-$(nproc)}
logs=$top/build/test-logs
mkdir -p "$logs"
summary=()
skipped=()
started_all=$SECONDS

duration() {
  local seconds=$1
  if [ "$seconds" -ge 60 ]; then
    printf '%dm %02ds' $((seconds / 60)) $((seconds % 60))
  else
    printf '%ds' "$seconds"
  fi
}

print_summary() {
  echo "---- summary ----"
  local line
  for line in "${summary[@]}"; do echo "$line"; done
  for line in "${skipped[@]}"; do echo "$line"; done
  echo "total $(duration $((SECONDS - started_all)))"
}

# The lines of a log that tell what failed: ctest's lines for each test
# started, passed or skipped left out (its summary still lists the skips).
what_failed() {
  grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Passed|Skipped) +[0-9.]+ sec$' "$1"
}

# Runs one stage: NAME, then the command. Status 77 counts as skipped.
stage() {
  local name=$1
  shift
  local log=$logs/$name.log started=$SECONDS status=0
  "$@" >"$log" 2>&1 || status=$?
  local took
  took=$(duration $((SECONDS - started)))
  if [ "$status" -eq 77 ]; then
    printf '%-16s skipped  %s\n' "$name" "$took"
    summary+=("$(printf '%-16s skipped  %s' "$name" "$took")")
    skipped+=("$(grep -m1 'SKIPPED' "$log")")
    return 0
  fi
  if [ "$status" -ne 0 ]; then
    printf '%-16s FAILED   %s (status %d)\n' "$name" "$took" "$status"
    echo "---- what failed in $name (the whole log: $log) ----"
    what_failed "$log"
    summary+=("$(printf '%-16s FAILED   %s' "$name" "$took")")
    print_summary
    exit "$status"
  fi
  printf '%-16s ok       %s\n' "$name" "$took"
  summary+=("$(printf '%-16s ok       %s' "$name" "$took")")
}

# The packages first, in the open: apt's progress shows while they come,
# and the command to run shows when they cannot be installed here.
started=$SECONDS
bash "$top/scripts/deps.sh" test || exit $?
summary+=("$(printf '%-16s ok       %s' packages "$(duration $((SECONDS - started)))")")
printf '%-16s ok       %s\n' packages "$(duration $((SECONDS - started)))"

in_folder() { (cd "$1" && shift && "$@"); }

stage build bash "$top/scripts/build.sh" all
stage tests in_folder "$top/build" ctest --output-on-failure -j "$JOBS" -LE valgrind
# The browser test takes its native editor and pictures from the build just tested.
stage browser-test env ROUNDEDIT_NATIVE_BUILD="$top/build" bash "$top/scripts/web-test.sh"
# The Windows build is compared with the native build just tested.
stage windows env ROUNDEDIT_NATIVE_BUILD="$top/build" bash "$top/scripts/windows.sh"
stage fuzz "$top/fuzz/run.sh"
stage sanitize-build bash "$top/scripts/build.sh" sanitize
stage sanitize-tests in_folder "$top/build-sanitize" ctest --output-on-failure -j "$JOBS"
print_summary
if [ ${#skipped[@]} -gt 0 ]; then
  echo "roundedit: every test that ran passed, but a stage was SKIPPED (see above)" >&2
fi
