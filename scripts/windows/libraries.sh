#!/usr/bin/env bash
# Cross-builds SDL2, libpng and pugixml for 64-bit Windows from Debian's own
# source packages into a cache outside the clone, one folder per set of
# versions, and prints that folder. zlib is Debian's libz-mingw-w64-dev; the
# header-only nlohmann-json and CLI11 are Debian's, found through copies of
# their CMake files beside links to their headers.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${JOBS:-$(nproc)}
cache=${ROUNDEDIT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/roundedit-windows}
sources=(libsdl2 libpng1.6 pugixml)
say() { echo "windows: $*" >&2; }

newest_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1 || true
}

versions=()
for package in "${sources[@]}"; do
  version=$(newest_version "$package")
  if [ -z "$version" ]; then
    if [ "$(id -u)" -ne 0 ]; then
      say "the source packages need deb-src lines; run 'bash scripts/deps.sh windows' as root once" >&2
      exit 1
    fi
    bash "$top/scripts/windows/source_lines.sh"
    version=$(newest_version "$package")
  fi
  [ -n "$version" ] || { say "no source package $package in the lists" >&2; exit 1; }
  versions+=("$package-$version")
done
key=$(printf '%s_' "${versions[@]}" | sed 's/_$//; s/[^A-Za-z0-9._+-]/_/g')
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

say "cross-building ${versions[*]} into $prefix"
work=$(mktemp -d "${TMPDIR:-/tmp}/roundedit-windows-libs.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"
toolchain=$top/cmake/mingw-w64.cmake
cross_cmake() {
  local name=$1
  shift
  cmake -S "$work/$name" -B "$work/build-$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DROUNDEDIT_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; say "$name did not build" >&2; return 1; }
}

(cd "$work" && for v in "${versions[@]}"; do apt-get source -qq "${v%%-[0-9]*}=${v#*-}" >/dev/null 2>&1 ||
   apt-get source "${v%%-[0-9]*}=${v#*-}"; done) >&2
move_source() { mv "$work"/$1-*/ "$work/$2"; }
move_source libsdl2 sdl2
move_source libpng1.6 libpng
move_source pugixml pugixml

# The three have nothing in common but zlib, which is Debian's: they build at once.
cross_cmake sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF &
sdl=$!
cross_cmake libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_TOOLS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON &
png=$!
cross_cmake pugixml -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF &
pugi=$!
wait $sdl && wait $png && wait $pugi

# The header-only libraries, as Debian installs them.
mkdir -p "$prefix/include" "$prefix/share/cmake"
ln -s /usr/include/CLI "$prefix/include/CLI"
ln -s /usr/include/nlohmann "$prefix/include/nlohmann"
cp -r /usr/share/cmake/CLI11 /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
printf '%s\n' "${versions[@]}" >"$prefix/.complete"
echo "$prefix"
