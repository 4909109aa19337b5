#!/usr/bin/env bash
# The Debian package, made as the README makes it (cpack -G DEB), into a
# scratch folder: its file name is the one the README gives; it holds the
# documents in /usr/share/doc/roundedit (the README, the guide, copyright,
# the change log gzipped, its first line naming this version) and the man
# pages gzipped, each the source page's bytes; and the README states no size
# of it, which nothing would keep true.
#
# Arguments: the roundedit binary (its folder is the build tree), the work
# folder (not used).
set -u
binary=$(realpath "$1")
build=$(dirname "$binary")
top=$(cd "$(dirname "$0")/.." && pwd)
for tool in cpack dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
# shellcheck source=support/scratch.sh
source "$(dirname "$0")/support/scratch.sh"

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
version=$("$binary" --version | cut -d' ' -f2)
package=roundedit_${version}_$(dpkg --print-architecture).deb
[ -f "$scratch/out/$package" ] || fail "no $package: $(ls "$scratch/out")"
grep -q "build/$package" "$top/README.md" || fail "the README does not name the package $package"
# No size of a package (the .deb, the Windows zip or installer): nothing keeps it true.
if grep -nE '[0-9] *[kKMG]i?B\b' "$top/README.md"; then
  fail "the README states a package's size"
fi

dpkg-deb -x "$scratch/out/$package" "$scratch/root" || fail "dpkg-deb -x"
doc=$scratch/root/usr/share/doc/roundedit
for file in README.md CONTRIBUTING.md docs/guide.md docs/roundtool.md docs/FIDELITY.md copyright; do
  cmp -s "$doc/$file" "$top/${file/copyright/data/copyright}" || fail "/usr/share/doc/roundedit/$file is not the source's"
done
[ "$(gzip -dc "$doc/changelog.gz" 2>&1 | head -n 1)" = "roundedit $version" ] ||
  fail "the change log does not begin with \"roundedit $version\""
for page in roundedit.1 roundtool.1; do
  gzip -dc "$scratch/root/usr/share/man/man1/$page.gz" 2>/dev/null | cmp -s - "$top/docs/$page" ||
    fail "/usr/share/man/man1/$page.gz is not docs/$page gzipped"
  [ ! -e "$scratch/root/usr/share/man/man1/$page" ] || fail "/usr/share/man/man1/$page is not gzipped"
done
[ -x "$scratch/root/usr/bin/roundedit" ] || fail "no /usr/bin/roundedit"

[ "$failures" -eq 0 ] || exit 1
echo "ok: $package with its documents, change log and gzipped man pages"
