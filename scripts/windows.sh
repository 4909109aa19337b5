#!/usr/bin/env bash
# Builds roundedit and roundtool for 64-bit Windows on Debian, packs them (a
# zip and an installer) and tests them under wine, against the Linux build:
#   bash scripts/windows.sh
# As root it installs the Debian packages it needs; otherwise it names them.
# SDL2, libpng and pugixml are cross-built from Debian's source packages
# into ${XDG_CACHE_HOME:-~/.cache}/roundedit-windows, once per set of
# versions (scripts/windows/libraries.sh). The Linux build compared with is
# build/ (ROUNDEDIT_NATIVE_BUILD names another), made when missing; the
# Windows one goes to build-windows/, its packages to build-windows/packages.
# Wine runs in a scratch prefix with a scratch HOME, on an Xvfb of its own.
# Exit 77 (skipped) when wine cannot run here. JOBS sets the parallel jobs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
native=$(realpath -m "${ROUNDEDIT_NATIVE_BUILD:-$top/build}")
out=$top/build-windows
here=$top/scripts/windows
say() { echo "windows: $*"; }

bash "$top/scripts/deps.sh" windows
if ! wine64 --version >/dev/null 2>&1 && ! wine --version >/dev/null 2>&1; then
  echo "SKIPPED: windows: wine cannot run on this machine"
  exit 77
fi

# ---------------------------------------------------------------------------
# The libraries, the Linux build and the Windows build.
started=$SECONDS
prefix=$(bash "$here/libraries.sh")
say "libraries in $prefix ($((SECONDS - started)) s)"

if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROUNDEDIT_TESTS=ON -DROUNDEDIT_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j "$jobs" --target roundedit roundtool roundedit_tests pictures icon >/dev/null
say "Linux build ready in $native"

cmake -S "$top" -B "$out" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
  -DROUNDEDIT_WINDOWS_PREFIX="$prefix" -DROUNDEDIT_NATIVE_BUILD="$native" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DROUNDEDIT_TESTS=OFF -DROUNDEDIT_BENCH=OFF >/dev/null
cmake --build "$out" -j "$jobs" --target roundedit roundtool >"$out/build.log" 2>&1 ||
  { cat "$out/build.log"; exit 1; }
if grep -q 'warning:' "$out/build.log"; then
  grep -A3 'warning:' "$out/build.log"
  echo "windows: the Windows build is not free of warnings" >&2
  exit 1
fi
editor_exe=$out/roundedit.exe
tool_exe=$out/tools/roundtool/roundtool.exe
say "built $(basename "$editor_exe") and $(basename "$tool_exe") ($((SECONDS - started)) s)"

# ---------------------------------------------------------------------------
# The packages.
version=$(sed -n 's/^project(roundedit VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
bash "$here/package.sh" "$out" "$version"
zip_file=$out/packages/roundedit-$version-win64.zip
setup_file=$out/packages/roundedit-$version-setup.exe
say "packed $(basename "$zip_file") ($(stat -c %s "$zip_file") bytes)" \
  "and $(basename "$setup_file") ($(stat -c %s "$setup_file") bytes)"

# ---------------------------------------------------------------------------
# Wine, in scratch, on a virtual X server of its own. From here on a check
# that fails is counted (the window tests' `fail`), and the rest still run.
set +e
# shellcheck source=../tests/support/xvfb.sh
source "$top/tests/support/xvfb.sh"
require_tools Xvfb xdotool xwininfo import compare convert
# No window manager: wine's first window under one can take ten seconds to
# come, and neither window needs one (wine's Alt+F4 is its own).
start_xvfb 1024x768
export WINEPREFIX=$scratch/wine HOME=$scratch/home WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$HOME"
stop_wine() {
  wineserver -k 2>/dev/null || true
  stop_all
}
trap stop_wine EXIT
wineboot -i >/dev/null 2>&1
# One server for every run, so that each starts in milliseconds.
wineserver -p 2>/dev/null
say "wine prefix ready ($((SECONDS - started)) s)"

# The headless editor against the Linux one: every golden screen, every kind
# of save (tests/windows_parity_test.cpp).
ROUNDEDIT_WINDOWS_RUNNER="bash $here/run-under-wine.sh $editor_exe" \
  "$native/tests/roundedit_tests" --gtest_filter='Keys/WindowsParity.*' --gtest_brief=1 \
  >"$scratch/parity.log" 2>&1 || { cat "$scratch/parity.log"; fail "the headless runs differ"; }
grep -q 'SKIPPED' "$scratch/parity.log" && fail "the headless comparison was skipped"
say "headless: $(grep -o "PASSED  \] [0-9]*" "$scratch/parity.log" | grep -o "[0-9]*$" || echo 0) cases as on Linux"

# The window tests' helpers take `top` for a picture's place.
repo=$top
source "$here/tests.sh"
roundtool_round_trips
window_session
console_end_requests
console_programs
installer_round_trip

if [ "$failures" -gt 0 ]; then
  say "$failures check(s) FAILED"
  exit 1
fi
say "every check passed ($((SECONDS - started)) s)"
