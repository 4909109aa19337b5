#!/usr/bin/env bash
# The words of the set-up scripts for a machine that lacks packages, run as a
# normal user: the one line to run starts with sudo only where there is one.
# A fake bin folder stands for the machine: dpkg-query finds no package, id
# says a normal user, and sudo is there or not.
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
  expected="apt-get install -y --no-install-recommends cmake make g++ pkg-config libsdl2-dev libpng-dev nlohmann-json3-dev libcli11-dev"
  [ "$with_sudo" = yes ] && expected="sudo $expected"
  if [ "$status" -ne 1 ] || [ "$line" != "$expected" ]; then
    echo "FAIL: with sudo $with_sudo the line is \"$line\" (status $status), not \"$expected\""
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "ok: the install line fits the machine"
exit "$failures"
