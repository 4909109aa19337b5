#!/usr/bin/env bash
# Runs a Windows program under wine in place of its Linux build, as the
# tests' ROUNDEDIT_TEST_WRAPPER: run-under-wine.sh PROGRAM.exe LINUX_PROGRAM
# [ARGUMENT...]. The file names the tests give in the environment become
# the names wine gives the same files (Z: is the Linux root); the arguments
# are relative names already.
set -euo pipefail
program=$1
shift 2
windows_name() {
  local name=$1
  name=${name//\//\\}
  printf 'Z:%s' "$name"
}
for variable in ROUNDEDIT_SCREEN ROUNDEDIT_LOG; do
  if [[ ${!variable:-} == /* ]]; then export "$variable=$(windows_name "${!variable}")"; fi
done
exec wine "$program" "$@"
