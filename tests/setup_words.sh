#!/usr/bin/env bash
# The words of the set-up scripts where something is missing. For a machine
# that lacks packages, run as a normal user: the one line to run starts with
# sudo only where there is one (a fake bin folder stands for the machine:
# dpkg-query finds no package, id says a normal user, and sudo is there or
# not). For a registry that cannot be had (an inspecting proxy, no way
# there): the browser test's skip gives npm's own reason and the way on (a
# fake npm that fails as npm does there), and comes before the site's build.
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
  line=$(PATH=$bin /bin/bash "$top/scripts/deps.sh" build 2>"$scratch/said")
  status=$?
  # Every package is missing here: the list begins with the first build package.
  expected="apt-get install -y --no-install-recommends cmake make g++ "
  [ "$with_sudo" = yes ] && expected="sudo $expected"
  if [ "$status" -ne 1 ] || [[ $line != "$expected"* ]]; then
    echo "FAIL: with sudo $with_sudo the line is \"$line\" (status $status), not \"$expected...\""
    failures=$((failures + 1))
  fi
  # And the one step for both of the README's commands.
  one_step="bash $top/scripts/deps.sh test)"
  [ "$with_sudo" = yes ] && one_step="in one step: sudo $one_step" || one_step="in one step, as root: $one_step"
  if [[ $(tail -n 1 "$scratch/said") != *"$one_step" ]]; then
    echo "FAIL: with sudo $with_sudo the one step is not offered: $(cat "$scratch/said")"
    failures=$((failures + 1))
  fi
  PATH=$bin /bin/bash "$top/scripts/deps.sh" test 2>"$scratch/said" >/dev/null
  if grep -q "one step" "$scratch/said"; then
    echo "FAIL: the test set's own line offers itself again: $(cat "$scratch/said")"
    failures=$((failures + 1))
  fi
done

# A fake npm that fails as npm does where the registry cannot be had:
# REASON is its request line, CODE its error code, and its lines start
# with PREFIX (npm 9's "npm ERR!" unless told).
fake_npm() {
  local bin=$1 code=$2 reason=$3 prefix=${4:-npm ERR!}
  mkdir -p "$bin"
  cat >"$bin/npm" <<NPM
#!/bin/sh
[ "\$1" = ping ] && exit 1
cat >&2 <<'SAID'
$prefix code $code
$prefix errno $code
$prefix $reason

$prefix A complete log of this run can be found in:
$prefix     /root/.npm/_logs/debug-0.log
SAID
exit 1
NPM
  chmod +x "$bin/npm"
}

skipped="roundedit: the browser test is SKIPPED: npm could not fetch playwright-core:"
certificate="request to https://registry.npmjs.org/playwright-core failed, reason: unable to get local issuer certificate"
refused="request to https://registry.npmjs.org/playwright-core failed, reason: connect ECONNREFUSED 127.0.0.1:443"
# code | reason | NODE_EXTRA_CA_CERTS | the way on the line ends with | npm's line prefix
cases=(
  "SELF_SIGNED_CERT_IN_CHAIN|${certificate/unable to get local issuer certificate/self-signed certificate in certificate chain}||behind a proxy with a certificate authority of its own, run again with NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt (or the proxy's certificate file)|npm error"
  "UNABLE_TO_GET_ISSUER_CERT_LOCALLY|$certificate||behind a proxy with a certificate authority of its own, run again with NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt (or the proxy's certificate file)"
  "UNABLE_TO_GET_ISSUER_CERT_LOCALLY|$certificate|/etc/ssl/certs/ca-certificates.crt|NODE_EXTRA_CA_CERTS names /etc/ssl/certs/ca-certificates.crt: give it the file that holds the proxy's certificate authority"
  "ECONNREFUSED|$refused||run again once https://registry.npmjs.org/ can be reached (through a proxy: HTTPS_PROXY=URL)"
)
for case in "${cases[@]}"; do
  IFS='|' read -r code reason extra way prefix <<<"$case"
  npm_bin=$scratch/npm-$code-${extra:+set}
  fake_npm "$npm_bin" "$code" "$reason" "$prefix"
  said=$(PATH=$npm_bin:$PATH NODE_EXTRA_CA_CERTS=$extra bash "$top/tests/web/fetch_package.sh" 2>&1)
  status=$?
  expected="$skipped $reason; $way"
  if [ "$status" -ne 77 ] || [ "$said" != "$expected" ]; then
    echo "FAIL: the skip says \"$said\" (status $status), not \"$expected\""
    failures=$((failures + 1))
  fi
done

# The browser stage finds that out before it builds anything: with every
# package there and npm failing, no build step starts (a fake emcmake and
# cmake would leave their mark).
stage_bin=$scratch/stage
fake_npm "$stage_bin" ECONNREFUSED "$refused"
printf '#!/bin/sh\necho "install ok installed"\n' >"$stage_bin/dpkg-query"
for program in emcmake cmake; do
  printf '#!/bin/sh\ntouch "%s/built"\nexit 1\n' "$scratch" >"$stage_bin/$program"
done
chmod +x "$stage_bin"/*
said=$(PATH=$stage_bin:$PATH bash "$top/scripts/web-test.sh" 2>&1)
status=$?
if [ "$status" -ne 77 ] || [ -e "$scratch/built" ] || [[ $said != "$skipped $refused;"* ]]; then
  echo "FAIL: the browser stage with npm failing: status $status, $([ -e "$scratch/built" ] && echo "a build started" || echo "no build"), said \"$said\""
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "ok: the install line fits the machine; the skip gives npm's reason and the way on, before any build"
exit "$failures"
