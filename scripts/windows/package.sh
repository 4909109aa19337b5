#!/usr/bin/env bash
# Packs the Windows build: package.sh BUILD VERSION writes
# BUILD/packages/roundedit-VERSION-win64.zip (bin/ and share/ as the Linux
# install has them, and README.txt) and roundedit-VERSION-setup.exe (NSIS,
# 64-bit: Program Files, a Start menu shortcut that starts in
# Documents\roundedit, an uninstaller and its Uninstall entry). The icon is
# the build's roundedit.ico, which the install puts in share/roundedit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
version=$2
packages=$build/packages
stage=$packages/roundedit-$version-win64
rm -rf "$packages"
mkdir -p "$stage"

cmake --install "$build" --prefix "$stage" --strip >/dev/null
# A .desktop entry means nothing on Windows; the shortcut takes its place.
rm -rf "$stage/share/applications"
sed "s/@VERSION@/$version/g; s/\$/\r/" "$here/README.txt.in" >"$stage/README.txt"
# The same date on every file, so that the zip is the same for the same build.
find "$stage" -exec touch -h -d '2000-01-01 00:00:00 UTC' {} +
(cd "$packages" && find "roundedit-$version-win64" -print | LC_ALL=C sort |
  TZ=UTC zip -q -X -9 -@ "roundedit-$version-win64.zip")

makensis -V2 -DVERSION="$version" -DSOURCE="$stage" -DOUTFILE="$packages/roundedit-$version-setup.exe" \
  "$here/installer.nsi" >"$packages/makensis.log"
