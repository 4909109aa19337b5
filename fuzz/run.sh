#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz/ and runs each, failing on any
# finding (a sanitizer report, a broken rule, a crash or a hang); what a
# finding left is in build-fuzz/findings/.
#
#   fuzz/run.sh                the test command's stage: every kept input
#                              (fuzz/corpus/<target>, tests/fuzz_regressions/
#                              <target>) and a fixed number of inputs made
#                              from them by seeded mutations, each once: a
#                              commit passes or fails it the same on every
#                              machine
#   fuzz/run.sh --hunt [SECS]  the open-ended search, SECS a target (600 if
#                              not given), from a new seed each time; its
#                              corpus grows in build-fuzz/corpus/<target>
#                              (scripts/fuzz.sh runs this)
set -euo pipefail

mode=fixed
seconds=600
if [[ ${1:-} == --hunt ]]; then
  mode=hunt
  seconds=${2:-600}
elif [[ $# -gt 0 ]]; then
  echo "usage: fuzz/run.sh [--hunt [SECONDS]]" >&2
  exit 2
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${ROUNDEDIT_FUZZ_BUILD:-$repo/build-fuzz}
targets=(fuzz_round_file fuzz_pictures fuzz_editor)

cmake -S "$repo" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DROUNDEDIT_FUZZ=ON -DROUNDEDIT_TESTS=OFF -DROUNDEDIT_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}" fuzz_fixed_inputs

# The cases save and load through temp folders; a memory file system keeps
# the saves' fsync from setting the pace.
scratch_parent=$build
if [[ -d /dev/shm && -w /dev/shm ]]; then scratch_parent=/dev/shm; fi
scratch=$(mktemp -d "$scratch_parent/roundedit-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

# Inputs longer than these only take longer: a round file is read up to byte
# 931 (but roundtool's import also takes the input as JSON: the export of a
# round with every field three digits long is 12 806 bytes, and room is left
# for indentation and other programs' keys), a title up to byte 32000, and
# an editor run takes 4 KiB of inputs.
declare -A max_len=([fuzz_round_file]=20480 [fuzz_pictures]=36000 [fuzz_editor]=4096)
# roundtool's show writes to standard output and the editor tells on
# standard error why each run ended; libFuzzer keeps its own reports.
declare -A extra=([fuzz_round_file]="-close_fd_mask=1" [fuzz_pictures]="" [fuzz_editor]="-close_fd_mask=2")
# The fixed search: this many inputs a target, made from the kept ones by
# mutations drawn from seed 1 (fuzz/fixed_inputs.cpp), each run once with
# the kept ones (-runs=0): the same bytes in the same order on every
# machine, whatever each covers. Some seconds a target here.
declare -A fixed_inputs=([fuzz_round_file]=1500 [fuzz_pictures]=4000 [fuzz_editor]=3000)
readonly kSeed=1

kept_inputs() {
  local target=$1
  for folder in "$repo/fuzz/corpus/$target" "$repo/tests/fuzz_regressions/$target"; do
    if [[ -d $folder ]]; then find "$folder" -maxdepth 1 -type f; fi
  done
}

# The targets see the same few variables on every machine (the programs
# under test read the environment: a variable one machine has could take
# them another way); a sanitizer's options set by the caller go through.
fuzz_environment=(PATH="$PATH" HOME="$scratch" TMPDIR="$scratch" LC_ALL=C)
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  if [[ -n ${!name:-} ]]; then fuzz_environment+=("$name=${!name}"); fi
done

mkdir -p "$build/findings"
summary=()
failed=0
for target in "${targets[@]}"; do
  log=$build/findings/$target.log
  if [[ $mode == fixed ]]; then
    corpus=$scratch/corpus-$target
    mkdir -p "$corpus"
    mapfile -t kept < <(kept_inputs "$target")
    cp "${kept[@]}" "$corpus/"
    "$build/fuzz/fuzz_fixed_inputs" "$kSeed" "${fixed_inputs[$target]}" "${max_len[$target]}" "$corpus" "${kept[@]}"
    how=(-runs=0 "$corpus")
    echo "== $target: the ${#kept[@]} kept inputs and ${fixed_inputs[$target]} made from them with seed $kSeed"
  else
    corpus=$build/corpus/$target
    mkdir -p "$corpus"
    how=(-max_total_time="$seconds" "$corpus" "$repo/fuzz/corpus/$target")
    if [[ -d $repo/tests/fuzz_regressions/$target ]]; then how+=("$repo/tests/fuzz_regressions/$target"); fi
    echo "== $target: ${seconds} s"
  fi
  # shellcheck disable=SC2086
  if env -i "${fuzz_environment[@]}" "$build/fuzz/$target" "${how[@]}" -max_len="${max_len[$target]}" -timeout=10 \
      -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
      ${extra[$target]} >"$log" 2>&1; then
    status=ok
  else
    status=FINDING
    failed=1
    grep -E 'ERROR|SUMMARY|roundedit fuzz finding|Test unit written' "$log" || tail -20 "$log"
  fi
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  execs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  rate=$(grep -oE '^stat::average_exec_per_sec: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  if [[ $mode == fixed ]]; then
    # What was run, to compare between machines: the same everywhere.
    execs=$(find "$corpus" -type f | wc -l)
    corp="inputs $(find "$corpus" -type f | LC_ALL=C sort | xargs cat | sha256sum | cut -c1-16)"
  else
    corp=$(echo "$done_line" | grep -oE 'corp: [0-9]+/[0-9]+[a-zA-Z]*' || echo "corp: ?")
  fi
  summary+=("$(printf "%-16s %-8s %10s run %7s exec/s  %s" "$target" "$status" "$execs" "$rate" "$corp")")
done

echo "== summary"
printf '%s\n' "${summary[@]}"
if [[ $mode == hunt && $failed -eq 0 ]]; then
  echo "The grown corpus is in $build/corpus/<target>; inputs worth keeping go into fuzz/corpus/<target>."
fi
if [[ $failed -ne 0 ]]; then
  echo "A finding's input goes into tests/fuzz_regressions/<target>/, named after the fault (fuzz/README.md)."
fi
exit "$failed"
