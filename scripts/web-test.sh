#!/usr/bin/env bash
# The browser build's end-to-end test: builds the site and the native editor,
# installs the test's one npm package (npm ci, from tests/web's lock file),
# and runs tests/web in headless Chromium against the native headless mode.
# As root it installs the Debian packages it needs. Exits non-zero on failure,
# and with 77 (skipped), one line giving npm's words and the way on, when the
# npm registry cannot be reached at all (tests/web/fetch_package.sh): that is
# found out first, before the minutes of the site's build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
site=$root/build-web/site
native=$(realpath -m "${ROUNDEDIT_NATIVE_BUILD:-$root/build-web-native}")
export ROUNDEDIT_NATIVE_BUILD=$native
jobs=${JOBS:-$(nproc)}

bash scripts/deps.sh web
bash tests/web/fetch_package.sh

scripts/web-build.sh "$site"
cmake --build "$native" -j "$jobs" --target roundedit >/dev/null

export ROUNDEDIT_WEB_SITE=$site
export ROUNDEDIT_NATIVE=$native/roundedit
export ROUNDEDIT_PICTURES=$native/work
export ROUNDEDIT_GOLDEN=$root/tests/golden
export ROUNDEDIT_WEB_OUT=$root/build-web/test-out
cd tests/web
# One file at a time: each starts Chromiums of its own, and several files'
# browsers at once starve each other on a small or busy machine.
failed=0
for file in web_e2e.test.mjs page_test.mjs web_everywhere.test.mjs phone.test.mjs \
            page_storage.test.mjs thumbnails.test.mjs; do
  node --test --test-reporter=spec "$file" || failed=1
done
exit "$failed"
