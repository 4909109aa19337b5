#!/usr/bin/env bash
# Installs the browser test's one npm package (npm ci, from the lock file
# beside this script). Exits 77 (skipped) when the registry cannot be reached
# at all, with one line that gives npm's own words for what failed (a
# refused connection, a name that does not resolve, a certificate that an
# inspecting proxy signed) and the way on, so that a machine without the
# registry says so, within seconds, instead of failing on someone else's
# network; 1 on any other failure.
set -uo pipefail
cd "$(dirname "$0")"
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

npm_ci() { npm ci --no-audit --no-fund --loglevel=error "$@" >/dev/null 2>"$errors"; }
# npm retries a failed request for over a minute, also one it will never
# get (a certificate it does not trust): whether the registry answers is
# asked first, with one quick retry.
quick=(--fetch-retries=1 --fetch-retry-mintimeout=1000 --fetch-retry-maxtimeout=2000 --fetch-timeout=20000)
if npm ping "${quick[@]}" >/dev/null 2>&1; then
  npm_ci && exit 0
  cat "$errors" >&2
  exit 1
fi
# No registry: the package may still be in npm's cache.
npm_ci "${quick[@]}" && exit 0
# What to do about it: a certificate npm does not trust is most often an
# inspecting proxy's, whose authority node takes from NODE_EXTRA_CA_CERTS.
way_on() {
  if grep -qiE 'cert|issuer|self.signed' "$errors"; then
    if [ -n "${NODE_EXTRA_CA_CERTS:-}" ]; then
      echo "NODE_EXTRA_CA_CERTS names $NODE_EXTRA_CA_CERTS: give it the file that holds the proxy's certificate authority"
    else
      echo "behind a proxy with a certificate authority of its own, run again with NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt (or the proxy's certificate file)"
    fi
  else
    echo "run again once https://registry.npmjs.org/ can be reached (through a proxy: HTTPS_PROXY=URL)"
  fi
}

# npm's reason: the line that names the failed request, else its first
# error line that is not a log pointer or a bare field.
# npm 9 starts its lines with "npm ERR!", npm 10 with "npm error".
reason=$(grep -m1 -E '^npm (ERR!|error) .*(failed, reason:|reason:)' "$errors" ||
  grep -m1 -vE '^npm (ERR!|error) *$|^npm (ERR!|error) (A complete log|[a-z]+ [^ ]+$)' "$errors" || true)
reason=$(sed -E 's/^npm (ERR!|error) //' <<<"$reason")
echo "roundedit: the browser test is SKIPPED: npm could not fetch playwright-core: ${reason:-npm said nothing}; $(way_on)" >&2
exit 77
