#!/usr/bin/env bash
# Installs the Debian packages a build (or a test run) needs, when missing:
#   bash scripts/deps.sh build    the editor and its tools
#   bash scripts/deps.sh test     and everything the tests, benchmarks, fuzz targets and the
#                                 browser build's test use, so one command installs them all
#   bash scripts/deps.sh web      the browser build and its test (scripts/web-*.sh)
#   bash scripts/deps.sh windows  the Windows build, its packages and its test under wine
#                                 (scripts/windows.sh), with the Linux build it is compared with
# As root it installs them itself; otherwise it prints the one command to run
# and fails. A bare Debian 12 has none of them, not even make or a compiler.
set -euo pipefail

build_packages=(cmake make g++ pkg-config libsdl2-dev libpng-dev nlohmann-json3-dev libcli11-dev zlib1g-dev
  libpugixml-dev)
test_packages=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev valgrind xvfb xdotool x11-utils
  x11-xserver-utils imagemagick openbox desktop-file-utils strace tiled acl)
# The browser build (scripts/web-build.sh) and its test in headless Chromium.
web_packages=(emscripten binaryen chromium python3 terser)
# The Windows build: mingw-w64's posix thread model, Debian's zlib for it,
# dpkg-dev for the source packages of the other libraries, wine and NSIS;
# zip and ImageMagick pack, the X tools drive the window.
windows_packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev wine wine64 nsis zip imagemagick
  xvfb xdotool x11-utils openbox libgtest-dev)
# A Node.js of the machine's own (with its npm) counts as well as Debian's.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  web_packages+=(nodejs npm)
fi

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${windows_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  windows) wanted=("${build_packages[@]}" "${windows_packages[@]}") ;;
  *) echo "usage: $0 [build|test|web|windows]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
# The Windows build's libraries come from Debian's source packages, which
# apt-get source finds only through deb-src lines: the root step adds them.
source_lines_missing=false
if [[ " ${wanted[*]} " == *" nsis "* ]] && [ -z "$(apt-cache showsrc --only-source libsdl2 2>/dev/null)" ]; then
  source_lines_missing=true
fi
if [ ${#missing[@]} -eq 0 ] && ! $source_lines_missing; then exit 0; fi

# apt's own progress, one line each tenth: what it downloads, then what it
# sets up (its status lines, on a descriptor of their own).
apt_progress() {
  awk -F: '$1 == "dlstatus" || $1 == "pmstatus" {
    step = int($3 / 10) * 10
    what = $1 == "dlstatus" ? "downloading" : "installing"
    if (what != last_what || step > last_step) {
      printf "packages: %s %d%%\n", what, step
      fflush()
      last_what = what; last_step = step
    }
  }'
}

if [ "$(id -u)" -eq 0 ]; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing the missing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    echo "packages: reading the package lists"
    apt-get update -qq
    # Without apt-utils, debconf says on each install that it delays the
    # packages' configuration, which is all it does: that line is left out.
    apt-get install -y -qq -o APT::Status-Fd=3 --no-install-recommends "${missing[@]}" 3>&1 1>/dev/null \
      2> >(grep -v '^debconf: delaying package configuration' >&2) | apt_progress
  fi
  if $source_lines_missing; then bash "$(dirname "$0")/windows/source_lines.sh"; fi
  exit 0
fi
as_root=
command -v sudo >/dev/null && as_root="sudo "
if [ ${#missing[@]} -eq 0 ]; then
  echo "The Windows build's libraries need deb-src lines in apt's lists; add them as root with" \
    "this command and try again:" >&2
  echo "${as_root}bash $(printf %q "$0") ${1:-build}"
  exit 1
fi
install_command="apt-get install -y --no-install-recommends ${missing[*]}"
if [ -n "$as_root" ]; then
  echo "Some Debian packages are missing; install them with this command and try again:" >&2
else
  echo "Some Debian packages are missing; install them as root with this command and try again:" >&2
fi
echo "$as_root$install_command"
# The README's two commands need the test set: one step installs it all.
if [ "${1:-build}" != test ]; then
  everything="bash $(printf %q "$0") test"
  if [ -n "$as_root" ]; then
    echo "(or, for both scripts/run.sh and scripts/test.sh in one step: sudo $everything)" >&2
  else
    echo "(or, for both scripts/run.sh and scripts/test.sh in one step, as root: $everything)" >&2
  fi
fi
exit 1
