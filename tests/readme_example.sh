#!/usr/bin/env bash
# The README's headless example, taken from the README itself, run twice in
# the same folder: both runs end with status 0 and leave round.1, the empty
# round, there.
#
# Arguments: the roundedit binary, the work folder with the picture files.
set -u
binary=$(realpath "$1")
pictures=$(realpath "$2")
readme=$(dirname "$0")/../README.md
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

example=$(awk '/^Example: save the empty round/ {found = 1} found && /^```sh$/ {inside = 1; next}
               inside && /^```$/ {exit} inside {print}' "$readme")
if [ -z "$example" ]; then
  echo "FAIL: no headless example in the README"
  exit 1
fi
example=${example//..\/build\/stage\/bin\/roundedit/\"$binary\"}
mkdir "$scratch/rounds"
cp "$pictures/title" "$pictures/back.fnt" "$pictures/item.fnt" "$scratch/rounds/"
failures=0
for run in first second; do
  (cd "$scratch" && eval "$example") >"$scratch/out" 2>&1
  status=$?
  if [ "$status" -ne 0 ] || ! cmp -s "$scratch/rounds/round.1" <(head -c 931 /dev/zero); then
    echo "FAIL: the $run run: status $status, round.1 $(stat -c %s "$scratch/rounds/round.1" 2>&1)"
    cat "$scratch/out"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "ok: the README's headless example works twice in a row"
exit "$failures"
