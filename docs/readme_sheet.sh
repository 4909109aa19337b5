#!/usr/bin/env bash
# The README's picture of a set of rounds: twelve rounds made here from a
# pattern of floors, ladders, bridges, walls and items (as roundtool's JSON,
# imported), drawn by `roundtool sheet` with the bundled artwork.
#
# Arguments: the roundtool binary, the PNG file to write.
set -euo pipefail
roundtool=$(realpath "$1")
sheet=$(realpath -m "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cell() {
  local back=$1 item=${2:-0} itemmove=${3:-0} speed=${4:-0}
  printf '{"back":%d,"backmove":0,"enuge":0,"item":%d,"itemmove":%d,"speed":%d,"amount":0}' \
    "$back" "$item" "$itemmove" "$speed"
}

# Round k: a floor on every row with a gap, a ladder up from each floor but
# the top, walls at both ends, a bridge, the hero on the bottom floor and
# one creature a floor.
round_json() {
  local k=$1 r c back item
  printf '{"rows":['
  for ((r = 0; r < 7; ++r)); do
    [ "$r" -gt 0 ] && printf ','
    printf '['
    for ((c = 0; c < 19; ++c)); do
      [ "$c" -gt 0 ] && printf ','
      back=$((1 + (r + k + c / 5) % 4))
      item=0
      if [ "$c" -eq $(((3 * k + 5 * r) % 17 + 1)) ]; then back=0; fi
      if [ "$r" -ge 1 ] && [ "$r" -le 5 ] && [ "$c" -eq $(((2 * k + 7 * r) % 15 + 2)) ]; then back=5; fi
      if [ "$r" -ge 1 ] && { [ "$c" -eq 0 ] || [ "$c" -eq 18 ]; }; then back=8; fi
      if [ "$c" -eq $(((5 * k + 3 * r) % 13 + 3)) ] && [ $(((k + r) % 3)) -eq 0 ]; then back=7; fi
      if [ "$r" -eq 6 ] && [ "$c" -eq $((k % 15 + 2)) ]; then item=1; fi
      if [ "$r" -ge 1 ] && [ "$r" -le 5 ] && [ "$c" -eq $(((7 * k + 11 * r) % 14 + 3)) ]; then
        item=$((2 + (k + r) % 12))
      fi
      cell "$back" "$item" $((item > 1 ? 1 : 0)) $((item > 1 ? 4 : 0))
    done
    printf ']'
  done
  printf ']}\n'
}

mkdir "$scratch/json" "$scratch/rounds"
for ((k = 1; k <= 12; ++k)); do round_json "$k" >"$scratch/json/round.$k.json"; done
(cd "$scratch" && "$roundtool" import json/*.json -o rounds >/dev/null)
mkdir -p "$(dirname "$sheet")"
(cd "$scratch" && "$roundtool" sheet rounds/* --scale 1/2 --columns 4 -o sheet.png)
mv "$scratch/sheet.png" "$sheet"
