#!/usr/bin/env bash
# The words of the set-up scripts where something is missing. For a machine
# that lacks packages, run as a normal user: the one line to run starts with
# sudo only where there is one (a fake bin folder stands for the machine:
# dpkg-query finds no package, id says a normal user, and sudo is there or
# not). For a registry behind an inspecting proxy: the browser test's skip
# gives npm's own reason (a fake npm that fails as npm does there).
#
# Arguments: the roundedit binary and the work folder (not used).
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fake_machine() {
  local bin=$1 with_sudo=$2
  mkdir -p "$bin"
  printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
  printf '#!/bin/sh\necho 1000\n' >"$bin/id"
  [ "$with_sudo" = yes ] && printf '#!/bin/sh\nexit 0\n' >"$bin/sudo"
  chmod +x "$bin"/*
  ln -s "$(command -v grep)" "$bin/grep"
}

for with_sudo in yes no; do
  bin=$scratch/$with_sudo
  fake_machine "$bin" "$with_sudo"
  line=$(PATH=$bin /bin/bash "$top/scripts/deps.sh" build 2>/dev/null)
  status=$?
  # Every package is missing here: the list begins with the first build package.
  expected="apt-get install -y --no-install-recommends cmake make g++ "
  [ "$with_sudo" = yes ] && expected="sudo $expected"
  if [ "$status" -ne 1 ] || [[ $line != "$expected"* ]]; then
    echo "FAIL: with sudo $with_sudo the line is \"$line\" (status $status), not \"$expected...\""
    failures=$((failures + 1))
  fi
done

npm_bin=$scratch/npm
mkdir -p "$npm_bin"
cat >"$npm_bin/npm" <<'NPM'
#!/bin/sh
[ "$1" = ping ] && exit 1
cat >&2 <<'SAID'
npm ERR! code UNABLE_TO_GET_ISSUER_CERT_LOCALLY
npm ERR! errno UNABLE_TO_GET_ISSUER_CERT_LOCALLY
npm ERR! request to https://registry.npmjs.org/playwright-core failed, reason: unable to get local issuer certificate

npm ERR! A complete log of this run can be found in:
npm ERR!     /root/.npm/_logs/debug-0.log
SAID
exit 1
NPM
chmod +x "$npm_bin/npm"
said=$(PATH=$npm_bin:$PATH bash "$top/tests/web/fetch_package.sh" 2>&1)
status=$?
expected="roundedit: the browser test is SKIPPED: npm could not fetch playwright-core: request to https://registry.npmjs.org/playwright-core failed, reason: unable to get local issuer certificate"
if [ "$status" -ne 77 ] || [ "$said" != "$expected" ]; then
  echo "FAIL: the skip says \"$said\" (status $status), not \"$expected\""
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "ok: the install line fits the machine; the skip gives npm's reason"
exit "$failures"
