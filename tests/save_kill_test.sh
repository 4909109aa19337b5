#!/usr/bin/env bash
# The kill test: the editor saves one round file over and over, alternating
# two rounds, and is killed at a random moment; after each kill the file must
# hold one of the two rounds whole, and no temporary file may stay behind
# (a stale one is also removed by the next save of the name).
#
# Usage: tests/save_kill_test.sh EDITOR PICTURE_FOLDER [RUNS]
#   EDITOR          the roundedit binary (build/roundedit)
#   PICTURE_FOLDER  a folder with title, back.fnt and item.fnt (build/work)
#   RUNS            kills per signal and save path (default 300)
# Both save paths are tried: "replace" (a file with one link) and "in-place"
# (the file has a hard-linked twin), each with SIGKILL and SIGTERM. Prints one
# line per combination and exits 1 when any file was torn or anything stayed.
set -u

editor=$(realpath "$1")
pictures=$(realpath "$2")
runs=${3:-300}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/roundedit-kill.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Keys: load a.rnd, save it as round.1 (answer 1 to the question), load b.rnd,
# save it as round.1, and again, 60 times.
names() { printf '%s' "$(printf '\b%.0s' $(seq 20))$1"; }
keys=$scratch/keys
: >"$keys"
for _ in $(seq 60); do
  for round in a.rnd b.rnd; do
    printf '1\r1\r%s\r0\r1\r2\r%s\r1\r0\r' "$(names "$round")" "$(names round.1)" >>"$keys"
  done
done

# The entries a run may leave: the pictures, the two rounds, the target and
# its twin. A recovery file written at SIGTERM is counted on its own.
expected=" title back.fnt item.fnt a.rnd b.rnd round.1 twin "

failures=0
run_combination() {
  local path=$1 signal=$2
  local work=$scratch/$path-$signal
  mkdir -p "$work"
  cp "$pictures"/title "$pictures"/back.fnt "$pictures"/item.fnt "$work"/
  head -c 931 /dev/urandom >"$work/a.rnd"
  head -c 931 /dev/urandom >"$work/b.rnd"
  cp "$work/a.rnd" "$work/round.1"
  [ "$path" = in-place ] && ln "$work/round.1" "$work/twin"
  local whole=0 torn=0 left=0 recovered=0 old=0 old_or_new
  for _ in $(seq "$runs"); do
    (cd "$work" && ROUNDEDIT_VIDEO=headless exec "$editor" <"$keys" >/dev/null 2>&1) &
    local pid=$!
    sleep "0.$(printf '%03d' $((RANDOM % 250 + 5)))"
    kill "-$signal" "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if cmp -s "$work/round.1" "$work/a.rnd"; then
      whole=$((whole + 1)) old=$((old + 1))
    elif cmp -s "$work/round.1" "$work/b.rnd"; then
      whole=$((whole + 1))
    else
      torn=$((torn + 1))
    fi
    for entry in "$work"/* "$work"/.[!.]*; do
      [ -e "$entry" ] || [ -L "$entry" ] || continue
      local name=${entry##*/}
      case "$expected" in *" $name "*) continue ;; esac
      case "$name" in
        .roundedit-*) left=$((left + 1)) ;;
        *) recovered=$((recovered + 1)); rm -f "$entry" ;;
      esac
    done
  done
  # One save more removes whatever a killed one left.
  (cd "$work" && printf '1\r2\r\r1\r0\r0\r0\r' | ROUNDEDIT_VIDEO=headless "$editor" >/dev/null 2>&1)
  local after
  after=$(find "$work" -maxdepth 1 -name '.roundedit-*' | wc -l)
  old_or_new=$([ "$torn" -eq 0 ] && echo "every target whole" || echo "TORN TARGETS")
  printf '%-8s SIG%-4s %4d kills: %d whole (%d a, %d b), %d torn (%s); temporary files seen after a kill: %d; after one more save: %d; other new files (recovery): %d\n' \
    "$path" "$signal" "$runs" "$whole" "$old" $((whole - old)) "$torn" "$old_or_new" "$left" "$after" "$recovered"
  if [ "$torn" -ne 0 ] || [ "$after" -ne 0 ]; then failures=$((failures + 1)); fi
  if [ "$path" = in-place ] && [ "$(stat -c %h "$work/round.1")" != 2 ]; then
    echo "in-place: the twin was split off"; failures=$((failures + 1))
  fi
}

for path in replace in-place; do
  for signal in KILL TERM; do
    run_combination "$path" "$signal"
  done
done
[ "$failures" -eq 0 ]
