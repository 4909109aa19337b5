#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz/ and runs each for a bounded time,
# failing on any finding (a sanitizer report, a broken rule, a crash or a
# hang). The corpus grows in build-fuzz/corpus/<target>, seeded from
# fuzz/corpus/<target>; what a finding left is in build-fuzz/findings/.
#
#   fuzz/run.sh          about 20 s a target, a minute in all
#   fuzz/run.sh 600      the longer run: ten minutes a target
set -euo pipefail

seconds=${1:-20}
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${ROUNDEDIT_FUZZ_BUILD:-$repo/build-fuzz}
targets=(fuzz_round_file fuzz_pictures fuzz_editor)

cmake -S "$repo" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DROUNDEDIT_FUZZ=ON -DROUNDEDIT_TESTS=OFF -DROUNDEDIT_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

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
# an editor run takes 4 KiB of keys.
declare -A max_len=([fuzz_round_file]=20480 [fuzz_pictures]=36000 [fuzz_editor]=4096)
# roundtool's show writes to standard output and the editor tells on
# standard error why each run ended; libFuzzer keeps its own reports.
declare -A extra=([fuzz_round_file]="-close_fd_mask=1" [fuzz_pictures]="" [fuzz_editor]="-close_fd_mask=2")

mkdir -p "$build/findings"
summary=()
failed=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  log=$build/findings/$target.log
  echo "== $target: ${seconds} s"
  # shellcheck disable=SC2086
  if "$build/fuzz/$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=10 \
      -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
      ${extra[$target]} "$corpus" "$repo/fuzz/corpus/$target" >"$log" 2>&1; then
    status=ok
  else
    status=FINDING
    failed=1
    grep -E 'ERROR|SUMMARY|roundedit fuzz finding|Test unit written' "$log" || tail -20 "$log"
  fi
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  execs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  rate=$(grep -oE '^stat::average_exec_per_sec: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  corp=$(echo "$done_line" | grep -oE 'corp: [0-9]+/[0-9]+[a-zA-Z]*' || echo "corp: ?")
  files=$(find "$corpus" -type f | wc -l)
  summary+=("$(printf "%-16s %-8s %10s runs %7s exec/s  %s, %s files on disk" "$target" "$status" "$execs" "$rate" "$corp" "$files")")
done

echo "== summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
