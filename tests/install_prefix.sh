#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the programs, the bundled
# pictures, both man pages (gzipped), the documents, the desktop entry and its icons (16 to 512 pixels,
# on a transparent background) land there, and the
# installed editor works from an empty folder on the installed pictures (the
# same screen as the build's editor beside its pictures) and saves a round
# of 931 bytes there; a picture file of the current folder still wins.
#
# Arguments: the roundedit binary (its folder is the build tree), the work
# folder with the picture files.
set -u

build=$(dirname "$(realpath "$1")")
pictures=$(realpath "$2")
# shellcheck source=support/scratch.sh
source "$(dirname "$0")/support/scratch.sh"

prefix=$scratch/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

installed=(bin/roundedit bin/roundtool share/roundedit/title share/roundedit/back.fnt
  share/roundedit/item.fnt share/roundedit/tiled/roundedit.js share/man/man1/roundedit.1.gz
  share/man/man1/roundtool.1.gz share/applications/roundedit.desktop share/doc/roundedit/README.md
  share/doc/roundedit/copyright share/doc/roundedit/changelog.gz share/doc/roundedit/docs/guide.md)
readonly icon_sizes=(16 24 32 48 64 128 256 512)
for size in "${icon_sizes[@]}"; do
  installed+=("share/icons/hicolor/${size}x${size}/apps/roundedit.png")
done
for file in "${installed[@]}"; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
for picture in title back.fnt item.fnt; do
  cmp -s "$pictures/$picture" "$prefix/share/roundedit/$picture" || fail "installed $picture differs from the build's"
done
# Each icon its size, its corner clear and its middle (the hero) opaque.
if command -v convert >/dev/null; then
  for size in "${icon_sizes[@]}"; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/roundedit.png
    looks=$(convert "$icon" -alpha extract -format '%w %h %[fx:p{0,0}] %[fx:maxima]' info: 2>&1)
    [ "$looks" = "$size $size 0 1" ] || fail "the $size-pixel icon: width, height, corner and most opaque alpha are $looks"
  done
else
  echo "note: ImageMagick is missing, the icons' sizes and transparency are not checked"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/roundedit.desktop" || fail "the desktop entry is not valid"
else
  echo "note: desktop-file-validate is missing, the desktop entry is not validated"
fi
"$prefix/bin/roundtool" --version >/dev/null || fail "the installed roundtool does not run"

# Saves the empty round as round.1 and stops at the file menu (the key script
# ends: status 3) with the title on the screen.
save_keys=$'1\r2\r\r'
run_headless() {  # folder, screen file, editor
  (cd "$1" && printf '%s' "$save_keys" | ROUNDEDIT_VIDEO=headless ROUNDEDIT_SCREEN="$2" "$3" \
    2>"$2.err")
}

mkdir "$scratch/empty" "$scratch/beside"
cp "$pictures/title" "$pictures/back.fnt" "$pictures/item.fnt" "$scratch/beside/"
run_headless "$scratch/empty" "$scratch/installed.pbm" "$prefix/bin/roundedit"
status=$?
[ "$status" -eq 3 ] || fail "installed editor in an empty folder: status $status, expected 3: $(cat "$scratch/installed.pbm.err")"
if [ "$(stat -c %s "$scratch/empty/round.1" 2>/dev/null)" = 931 ]; then
  cmp -s "$scratch/empty/round.1" <(head -c 931 /dev/zero) || fail "the saved empty round is not 931 zero bytes"
else
  fail "no round.1 of 931 bytes in the empty folder"
fi
run_headless "$scratch/beside" "$scratch/beside.pbm" "$build/roundedit"
cmp -s "$scratch/installed.pbm" "$scratch/beside.pbm" ||
  fail "the installed editor's screen differs from the build's beside its pictures"

# An empty title of the current folder is the one read, not the installed one.
mkdir "$scratch/own"
: >"$scratch/own/title"
(cd "$scratch/own" && ROUNDEDIT_VIDEO=headless "$prefix/bin/roundedit" </dev/null 2>"$scratch/own.err")
status=$?
own=$(cd "$scratch/own" && pwd -P)
expected="roundedit: cannot read the picture file \"title\": it is missing or empty (looked in \"$own\")"
[ "$status" -eq 1 ] || fail "an empty title of the current folder: status $status, expected 1"
[ "$(cat "$scratch/own.err")" = "$expected" ] || fail "an empty title of the current folder: \"$(cat "$scratch/own.err")\""

# Tiled, with the installed extension linked into its extensions folder,
# opens the saved round through the installed roundtool (none on PATH).
if command -v tiled >/dev/null; then
  mkdir -p "$scratch/tiled/config/tiled/extensions" "$scratch/tiled/runtime"
  chmod 700 "$scratch/tiled/runtime"
  ln -s "$prefix/share/roundedit/tiled/roundedit.js" "$scratch/tiled/config/tiled/extensions/"
  (cd "$scratch/empty" && env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/tiled/config" \
    XDG_CACHE_HOME="$scratch/tiled/cache" XDG_RUNTIME_DIR="$scratch/tiled/runtime" PATH=/usr/bin:/bin \
    tiled --export-map round.1 round.tmj >"$scratch/tiled.log" 2>&1 &&
    env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/tiled/config" XDG_CACHE_HOME="$scratch/tiled/cache" \
      XDG_RUNTIME_DIR="$scratch/tiled/runtime" PATH=/usr/bin:/bin tiled --export-map round.tmj again.1 \
      >>"$scratch/tiled.log" 2>&1) || fail "Tiled with the installed extension: $(cat "$scratch/tiled.log")"
  cmp -s "$scratch/empty/round.1" "$scratch/empty/again.1" || fail "Tiled with the installed extension gives another round"
else
  echo "note: tiled is missing, the installed extension is not tried"
fi
# The uninstall target takes back every file and the folders the install
# made: here the whole prefix, which did not exist before; also when a
# package was made since (cpack installs too, into a folder of its own).
if command -v cpack >/dev/null; then
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack: $(tail -n 5 "$scratch/cpack.log")"
fi
if cmake --build "$build" --target uninstall >"$scratch/uninstall.log" 2>&1; then
  [ ! -e "$prefix" ] || fail "after the uninstall the prefix still holds: $(cd "$prefix" && find . | head -5)"
else
  cat "$scratch/uninstall.log"
  fail "the uninstall target"
fi
# A folder that was there before the install stays after the uninstall.
mkdir -p "$scratch/kept/share/man"
cmake --install "$build" --prefix "$scratch/kept" >/dev/null 2>&1 || fail "the second install"
cmake --build "$build" --target uninstall >"$scratch/uninstall.log" 2>&1 || fail "the second uninstall"
[ "$(cd "$scratch/kept" && find . | sort | tr '\n' ' ')" = ". ./share ./share/man " ] ||
  fail "after the uninstall the folder there before holds: $(cd "$scratch/kept" && find . | tr '\n' ' ')"

[ "$failures" -eq 0 ] || exit 1
echo "ok"
