#!/usr/bin/env bash
# The README's second command: builds everything and runs every test, the
# browser build's test in headless Chromium, each fuzz target for 20 seconds,
# and the whole suite again under ASan and UBSan.
# As root it installs the Debian packages it needs; otherwise it names them.
# JOBS sets the number of parallel jobs (default: every processor).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
export JOBS=${JOBS:-$(nproc)}

bash "$top/scripts/build.sh" all
(cd "$top/build" && ctest --output-on-failure -j "$JOBS" -LE valgrind)
web_status=0
# The browser test takes its native editor and pictures from the build just tested.
ROUNDEDIT_NATIVE_BUILD=$top/build bash "$top/scripts/web-test.sh" || web_status=$?
[ "$web_status" -eq 0 ] || [ "$web_status" -eq 77 ] || exit "$web_status"
"$top/fuzz/run.sh" 20
bash "$top/scripts/build.sh" sanitize
(cd "$top/build-sanitize" && ctest --output-on-failure -j "$JOBS")
if [ "$web_status" -eq 77 ]; then
  echo "roundedit: every test passed, but the browser test was SKIPPED (no npm registry)" >&2
fi
