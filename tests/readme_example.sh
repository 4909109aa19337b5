#!/usr/bin/env bash
# Every shell block of the README, the user's guide and CONTRIBUTING.md, taken
# from the documents themselves, runs here as written, line by line, in a
# folder of its own: the programs come from a `cmake --install` of this build
# into a scratch prefix (first on PATH), HOME is a scratch folder, and a line
# ends with status 0 unless its comment says "status N". Each block is named
# below by its document and first line, with the fixtures it starts from; a
# block this test does not know fails it, so that a new command is tried
# too. The blocks that build or install the checkout itself (they would
# rebuild the tree this test runs from, or need root) name the test or the
# run that covers them instead.
#
# The headless example runs twice in a row and must leave the user's
# rounds/round.1 as it was.
#
# Arguments: the roundedit binary (its folder is the build tree), the work
# folder with the picture files.
set -u
build=$(dirname "$(realpath "$1")")
top=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
documents=(README.md docs/guide.md CONTRIBUTING.md)
# Failures are counted in a file: most blocks run in a subshell.
fail() {
  echo "FAIL: $*"
  echo "$*" >>"$scratch/failures"
}

# As a component, so that the install manifest the uninstall target reads
# (install_manifest.txt, the user's last install) stays as it was.
prefix=$scratch/prefix
if ! cmake --install "$build" --prefix "$prefix" --component Unspecified >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
rm -f "$build/install_manifest_Unspecified.txt"

# The shell blocks of one document, each ended by a record separator.
blocks_of() {
  awk '/^ *```sh$/ {inside = 1; next}
       inside && /^ *```$/ {inside = 0; printf "\036\n"; next}
       inside {sub(/^  /, ""); print}' "$top/$1"
}

# A round of empty cells; with a tile code and a cell, that tile there.
make_round() {
  local file=$1 tile=${2:-0} cell=${3:-0}
  head -c 931 /dev/zero >"$file"
  printf "\\x$(printf %02x "$tile")" | dd of="$file" bs=1 seek=$((cell * 7)) conv=notrunc status=none
}

# What a command line's comment says its status is.
expected_status() {
  if [[ $1 =~ \#.*status\ ([0-9]+) ]]; then echo "${BASH_REMATCH[1]}"; else echo 0; fi
}

# Commands that wait for a person (a window, a server); run by the test named.
interactive_covered_by() {
  case $1 in
    "tiled round.tmj" | "tiled round.1") echo "roundtool_tiled_test (the extension opens and saves rounds)" ;;
    "tiled set/all.world") echo "roundtool_tiled_test (tmxrasterizer draws every map of the world)" ;;
    "roundedit --replay problem.rec") echo "script.window_record_replay" ;;
    "python3 -m http.server"*) echo "the browser test (tests/web serves the site itself)" ;;
    *) return 1 ;;
  esac
}

# Runs one block's lines in the current folder, in one shell, so that a cd
# or a variable carries to the next line. Keys for the programs come from
# the file "keys" when there is one.
run_block() {
  local name=$1 block=$2 line command status expected covered
  local keys=/dev/null
  [ -f keys ] && keys=$PWD/keys
  while IFS= read -r line; do
    [ -z "${line// /}" ] && continue
    command=$(sed -E 's/[[:space:]]+#.*$//' <<<"$line")
    if covered=$(interactive_covered_by "$command"); then
      echo "not run here ($covered): $command"
      continue
    fi
    expected=$(expected_status "$line")
    eval "$command" <"$keys" >"$scratch/out" 2>&1
    status=$?
    if [ "$status" -ne "$expected" ]; then
      fail "$name: \`$command\` ended with status $status, not $expected"
      tail -n 20 "$scratch/out"
    fi
  done <<<"$block"
}

# A fresh folder for a block, with the environment a user would have.
in_sandbox() {
  local folder=$1
  shift
  mkdir -p "$folder" "$scratch/home" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  (
    cd "$folder" || exit
    unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME
    export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=offscreen PATH=$prefix/bin:$PATH
    "$@"
  )
}

# The headless example, from a checkout whose editor is staged (the scratch
# prefix stands for build/stage) and whose rounds/round.1 is the user's.
headless_example() {
  local block=$1 checkout=$scratch/checkout run made
  mkdir -p "$checkout/build" "$checkout/rounds"
  ln -sfn "$prefix" "$checkout/build/stage"
  make_round "$checkout/rounds/round.1" 8 30
  cp "$checkout/rounds/round.1" "$scratch/users-round"
  for run in first second; do
    mkdir -p "$scratch/tmp-$run"
    (cd "$checkout" && TMPDIR=$scratch/tmp-$run run_block "headless example, $run run" "$block")
    made=$(find "$scratch/tmp-$run" -name round.1)
    if [ -z "$made" ] || ! cmp -s "$made" <(head -c 931 /dev/zero) || [ ! -s "${made%round.1}screen.pbm" ]; then
      fail "the headless example's $run run left no empty round.1 and screen.pbm in a folder of its own"
    fi
  done
  cmp -s "$checkout/rounds/round.1" "$scratch/users-round" || fail "the headless example changed rounds/round.1"
  [ "$(ls "$checkout/rounds")" = round.1 ] || fail "the headless example wrote into rounds/: $(ls "$checkout/rounds")"
}

roundtool_examples() {
  make_round round.1
  make_round round.2 1 19
  mkdir rounds levels
  make_round rounds/a.1 5 20
  make_round levels/b.1 8 40
  make_round levels/c.1 7 60
  run_block "$1" "$2"
}

# A session recorded as the window records it (the keys quit at once) and
# replayed at once, the replay's own folder made in the sandbox.
recorded_session() {
  printf '0\r0\r' >keys
  TMPDIR=$PWD ROUNDEDIT_VIDEO=headless run_block "$1" "$2"
  [ -s problem.rec ] || fail "$1: no recording"
  [ -s last.pbm ] || fail "$1: the replay wrote no last screen"
}

# A round with an item in row 0, whose top Tiled shows above the cells,
# exported as the block before does.
tiled_picture() {
  make_round round.1 8 25
  printf '\x03' | dd of=round.1 bs=1 seek=$((2 * 7 + 3)) conv=notrunc status=none
  roundtool export round.1 -o round.tmj >/dev/null || fail "$1: the export before it"
  run_block "$1" "$2"
}

# The restore the guide gives, with the keys it names: the file menu, save,
# Backspace over ".recovered", Enter, 1 to replace; then the quit.
restored_round() {
  make_round castle.1 8 30
  make_round castle.1.recovered 1 20
  printf '1\r2\r\b\b\b\b\b\b\b\b\b\b\r1\r0\r0\r0\r' >keys
  ROUNDEDIT_VIDEO=headless run_block "$1" "$2"
  cmp -s castle.1 castle.1.recovered || fail "$1: castle.1 is not the recovered round"
}

tiled_extension() {
  make_round round.1 9 25
  run_block "$1" "${2//\/usr\/share\/roundedit/$prefix/share/roundedit}"
}

# The tools a block needs beyond the project's own; without them it is
# left out, as roundtool_tiled_test leaves Tiled out.
have_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "not run here ($tool is not installed): $first"; return 1; }
  done
}

try_block() {
  local document=$1 block=$2 first
  first=$(sed -n '1{s/[[:space:]]*#.*$//;p}' <<<"$block")
  local name="$document: $first"
  local folder=$scratch/block-$((++block_count))
  case "$document:$first" in
    "README.md:bash scripts/run.sh" | "CONTRIBUTING.md:bash scripts/test.sh")
      echo "not run here (the quick start; .ci/run runs the test command on a clean clone): $first" ;;
    "README.md:su -c 'bash scripts/deps.sh test'")
      echo "not run here (root; scripts/test.sh runs it first, script.setup_words checks its words): $first" ;;
    "README.md:bash scripts/build.sh editor")
      # The build is this test's own; the install runs above into a prefix
      # (--prefix DIR, as the comment offers), and script.install_prefix
      # checks what lands there; script.debian_package builds the package.
      echo "not run here (script.install_prefix, script.debian_package): $first" ;;
    "docs/guide.md:editor=\$PWD/build/stage/bin/roundedit && cd \"\$(mktemp -d)\"")
      headless_example "$block" ;;
    "docs/guide.md:roundedit --record problem.rec castle.1")
      record_block=$block ;;  # replayed by the next block, in one folder
    "docs/guide.md:ROUNDEDIT_VIDEO=headless ROUNDEDIT_SCREEN=last.pbm roundedit --replay problem.rec")
      in_sandbox "$folder" recorded_session "$name" "$record_block"$'\n'"$block" ;;
    "README.md:bash scripts/windows.sh")
      echo "not run here (the windows stage of the test command): $first" ;;
    "docs/guide.md:roundedit castle.1.recovered")
      in_sandbox "$folder" restored_round "$name" "$block" ;;
    "docs/guide.md:bash scripts/web-build.sh site")
      echo "not run here (the browser stage of the test command, scripts/web-test.sh): $first" ;;
    "docs/guide.md:roundtool render round.1 -o round.png --scale 2" | "docs/guide.md:roundtool export round.1 -o round.tmj" | \
      "docs/guide.md:roundtool sheet rounds/* -o sheet.png")
      in_sandbox "$folder" roundtool_examples "$name" "$block" ;;
    "docs/guide.md:tmxrasterizer --hide-layer bridges round.tmj tiled.png")
      have_tools tmxrasterizer convert compare && in_sandbox "$folder" tiled_picture "$name" "$block" ;;
    "docs/guide.md:mkdir -p ~/.config/tiled/extensions")
      have_tools tiled && in_sandbox "$folder" tiled_extension "$name" "$block" ;;
    *) fail "a block this test does not run: $name (add it to tests/readme_example.sh)" ;;
  esac
}

block_count=0
record_block=
for document in "${documents[@]}"; do
  found=0
  while IFS= read -r -d $'\036' block; do
    block=${block#$'\n'}
    [ -n "$block" ] || continue
    found=$((found + 1))
    try_block "$document" "$block"
  done < <(blocks_of "$document")
  [ "$found" -gt 0 ] || [ "$document" = CONTRIBUTING.md ] || fail "no shell block in $document"
done
[ -f "$scratch/failures" ] && exit 1
echo "ok: every shell block of ${documents[*]} ran as written"
