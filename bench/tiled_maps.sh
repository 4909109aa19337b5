#!/usr/bin/env bash
# Whole-process measurement of roundtool's maps of Tiled: the time to export
# one round and to import its map (medians of 7 runs), the same for a batch
# of 2000 rounds into a folder, and Tiled's tmxrasterizer on the same map,
# for rounds of random bytes (the largest maps) and editor-like rounds (a
# road floor and 8 items). Prints one line per figure.
#
# Usage: bench/tiled_maps.sh build/tools/roundtool/roundtool [FOLDER]
# FOLDER (default: a new one under /tmp) chooses the disk measured.
set -u

roundtool=$(realpath "$1")
scratch=$(mktemp -d "${2:-/tmp}/tiled-maps.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 runtime random plain

for i in $(seq 2000); do head -c 931 /dev/urandom >"random/r$i"; done
# A road along row 6 and 8 items with a move, a speed and an energy.
python3 -c '
for i in range(1, 2001):
    cells = [[0] * 7 for _ in range(133)]
    for c in range(19): cells[114 + c][0] = 1
    for k in range(8):
        n = (i * 7 + k * 13) % 95 + 19
        cells[n][2:6] = [10 + k, k % 13 + 1, k % 2, k + 1]
    open("plain/p%d" % i, "wb").write(bytes(b for cell in cells for b in cell))'

milliseconds() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
median_ms() {
  local times=()
  for _ in 1 2 3 4 5 6 7; do
    local start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
    times+=("$(( ($(date +%s%N) - start) / 100000 ))")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 4p | awk '{printf "%.1f ms", $1 / 10}'
}

for set in random plain; do
  one=$(ls "$set" | head -1)
  for format in tmj tmx; do
    echo "$set: export one round to .$format: $(median_ms "$roundtool" export "$set/$one" -o "one.$format" --force)"
    echo "$set: import one .$format: $(median_ms "$roundtool" import "one.$format" -o one.back --force)"
    echo "$set: tmxrasterizer one .$format: $(median_ms tmxrasterizer --hide-layer bridges "one.$format" one.png)"
    start=$(date +%s%N)
    "$roundtool" export "$set"/* -o "maps-$set-$format" --format "$format" >/dev/null
    echo "$set: export 2000 rounds to .$format: $(milliseconds "$start") ms"
    start=$(date +%s%N)
    "$roundtool" import "maps-$set-$format"/*."$format" -o "back-$set-$format" >/dev/null
    echo "$set: import 2000 .$format: $(milliseconds "$start") ms"
    diff -rq "$set" "back-$set-$format" >/dev/null || echo "$set: the 2000 rounds came back changed from .$format"
  done
done
