#!/usr/bin/env bash
# Configures and builds one of the three builds, after installing (as root)
# or naming (otherwise) the Debian packages it needs:
#   bash scripts/build.sh editor     the editor and its tools, in build/
#   bash scripts/build.sh all        the same with the tests and benchmarks
#   bash scripts/build.sh sanitize   everything under ASan and UBSan, in build-sanitize/
# JOBS sets the number of parallel jobs (default: every processor).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
mode=${1:-editor}

case $mode in
  editor) packages=build dir=build flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DROUNDEDIT_TESTS=OFF -DROUNDEDIT_BENCH=OFF) ;;
  all) packages=test dir=build flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DROUNDEDIT_TESTS=ON -DROUNDEDIT_BENCH=ON) ;;
  sanitize) packages=test dir=build-sanitize flags=(-DCMAKE_BUILD_TYPE=Debug -DROUNDEDIT_SANITIZE=ON -DROUNDEDIT_TESTS=ON -DROUNDEDIT_BENCH=OFF) ;;
  *)
    echo "usage: bash scripts/build.sh editor|all|sanitize" >&2
    exit 2
    ;;
esac

bash "$top/scripts/deps.sh" "$packages"
cmake -S "$top" -B "$top/$dir" "${flags[@]}" >/dev/null
cmake --build "$top/$dir" -j "$jobs"
