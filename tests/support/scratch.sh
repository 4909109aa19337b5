# shellcheck shell=bash
# Shared by shell tests (sourced, not run): a scratch folder of the test's
# own, removed when it exits, and fail, which counts what failed.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
