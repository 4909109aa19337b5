#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the programs, the bundled
# pictures, both man pages, the desktop entry and its icon land there, and the
# installed editor works from an empty folder on the installed pictures (the
# same screen as the build's editor beside its pictures) and saves a round
# of 931 bytes there; a picture file of the current folder still wins.
#
# Arguments: the roundedit binary (its folder is the build tree), the work
# folder with the picture files.
set -u

build=$(dirname "$(realpath "$1")")
pictures=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

prefix=$scratch/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

installed=(bin/roundedit bin/roundtool share/roundedit/title share/roundedit/back.fnt
  share/roundedit/item.fnt share/roundedit/tiled/roundedit.js share/man/man1/roundedit.1 share/man/man1/roundtool.1
  share/applications/roundedit.desktop share/icons/hicolor/128x128/apps/roundedit.png)
for file in "${installed[@]}"; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
for picture in title back.fnt item.fnt; do
  cmp -s "$pictures/$picture" "$prefix/share/roundedit/$picture" || fail "installed $picture differs from the build's"
done
[ "$(head -c 8 "$prefix/share/icons/hicolor/128x128/apps/roundedit.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  fail "the icon is not a PNG image"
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

[ "$failures" -eq 0 ] || exit 1
echo "ok"
