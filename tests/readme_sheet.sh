#!/usr/bin/env bash
# The README's picture of a sheet: the README shows the file the build
# makes (build/docs/sheet.png), and that file is what docs/readme_sheet.sh
# makes now with the built roundtool, a grid of twelve named rounds.
#
# Arguments: the roundedit binary, the work folder (unused).
set -u
build=$(dirname "$(realpath "$1")")
top=$(dirname "$0")/..
roundtool=$build/tools/roundtool/roundtool
built=$build/docs/sheet.png
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ ! -x "$roundtool" ]; then
  echo "SKIP: roundtool is not part of this build"
  exit 77
fi
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
grep -q '^!\[[^]]*\](build/docs/sheet.png)$' "$top/README.md" || fail "the README shows no build/docs/sheet.png"
[ -f "$built" ] || fail "the build made no $built"
bash "$top/docs/readme_sheet.sh" "$roundtool" "$scratch/sheet.png" || fail "docs/readme_sheet.sh failed"
cmp -s "$built" "$scratch/sheet.png" || fail "$built is not what docs/readme_sheet.sh makes now"
# 4 columns and 3 rows of 304 x 180 pictures with their 12-pixel names.
size=$(od -An -tu1 -j16 -N8 "$scratch/sheet.png" | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 4 232 0 0 2 96" ] || fail "the sheet's size bytes are $size, not those of 1256 x 608"
[ "$failures" -eq 0 ] && echo "ok: the README's sheet is the build's"
exit "$failures"
