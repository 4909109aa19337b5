#!/usr/bin/env bash
# The browser build's end-to-end test: builds the site and the native editor,
# installs the test's one npm package (npm ci, from tests/web's lock file),
# and runs tests/web in headless Chromium against the native headless mode.
# As root it installs the Debian packages it needs. Exits non-zero on failure,
# and with 77 (skipped) when the npm registry cannot be reached at all, so
# that a machine without it says so instead of failing on someone else's
# network.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
site=$root/build-web/site
native=$(realpath -m "${ROUNDEDIT_NATIVE_BUILD:-$root/build-web-native}")
export ROUNDEDIT_NATIVE_BUILD=$native
jobs=${JOBS:-$(nproc)}

scripts/web-build.sh "$site"
cmake --build "$native" -j "$jobs" --target roundedit >/dev/null

if ! (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null); then
  if ! npm ping >/dev/null 2>&1; then
    echo "roundedit: the browser test is SKIPPED: the npm registry cannot be reached for playwright-core" >&2
    exit 77
  fi
  exit 1
fi

export ROUNDEDIT_WEB_SITE=$site
export ROUNDEDIT_NATIVE=$native/roundedit
export ROUNDEDIT_PICTURES=$native/work
export ROUNDEDIT_GOLDEN=$root/tests/golden
export ROUNDEDIT_WEB_OUT=$root/build-web/test-out
cd tests/web
node --test --test-reporter=spec web_e2e.test.mjs page_test.mjs web_everywhere.test.mjs
