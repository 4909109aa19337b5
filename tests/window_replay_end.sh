#!/usr/bin/env bash
# A long recording replayed in the real window under a virtual X server:
# a million wheel turns with no pause between them, which would take many
# minutes to play. An end request is acted on before the next of them: the
# close button ends the replay as it ends any session (nothing unsaved, no
# question), and SIGTERM keeps the unsaved round in the replay's own folder,
# which the replay names at its end, with the recovery exit status.
#
# Arguments: the roundedit binary, the work folder with the picture files.
# Exit 77 (skipped) when Xvfb, xdotool or a C compiler with libX11 is
# missing.
set -u

# shellcheck source=support/xvfb.sh
source "$(dirname "$0")/support/xvfb.sh"
require_tools Xvfb xdotool cc
binary=$(realpath "$1")
pictures=$(realpath "$2")
start_xvfb
probe="$scratch/x11_probe"
if ! cc -o "$probe" "$(dirname "$0")/support/x11_probe.c" -lX11 2>"$scratch/cc.log"; then
  echo "skipped: cannot build the X11 probe (cc, libx11-dev)"
  exit 77
fi

# Key codes in printf %b form, as a recording holds them.
readonly right='\0M' back='0\r'
readonly bridge_placed="2\r1\r$right$right$right$right$right$right${right}01\r\r$back"
# A save under a name with a folder, which a replay refuses with a beep;
# the key after it is the one the message waits for.
readonly refused_save="1\r2\r$(printf '\\b%.0s' $(seq 20))x/round.1\r\r$back"
readonly background_editor='2\r1\r'
# A wheel event of 64 notches: kind 2, x 0, y 0, steps 64, no Shift.
readonly turn='\0\377\005\002\0\0\0\0\0\0\0\0\0\0\0\100\0\0\0\0\0\0\0'

# A recording of `keys` and then 2^20 turns into $1.
make_recording() {
  local file=$1 keys=$2
  printf '%b' "$turn" >"$scratch/turns"
  for _ in $(seq 20); do cat "$scratch/turns" "$scratch/turns" >"$scratch/more" && mv "$scratch/more" "$scratch/turns"; done
  { printf 'roundedit session 1\nversion 1.0.0\ninputs\n'; printf '%b' "$keys"; cat "$scratch/turns"; } >"$file"
}

# Replays $1 in the window in a new folder, with TMPDIR of its own; sets
# $here and $temporary.
start_replay() {
  here=$(mktemp -d "$scratch/here-XXXXXX")
  temporary=$(mktemp -d "$scratch/tmp-XXXXXX")
  cp -r "$pictures/." "$here/"
  cp "$1" "$here/long.rec"
  (cd "$here" && exec env -u ROUNDEDIT_VIDEO -u ROUNDEDIT_SCREEN ROUNDEDIT_LOG=window.log TMPDIR="$temporary" \
    "$binary" --replay long.rec </dev/null >"$scratch/editor.out" 2>"$scratch/editor.err") &
  editor_pid=$!
  window=$(timeout 10 xdotool search --sync --name '^roundedit( - |$)' 2>/dev/null | head -n1)
  [ -n "$window" ] || { fail "no window titled roundedit appeared"; return 1; }
}

# Waits until the window's log holds `count` lines "nosound" (10 s at most).
await_beeps() {
  for _ in $(seq 100); do
    [ "$(grep -c '^nosound$' "$here/window.log" 2>/dev/null)" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "the replay never beeped $1 times"
  return 1
}

# Waits until the title shows the background editor (10 s at most).
await_background_editor() {
  for _ in $(seq 100); do
    case $(timeout 5 xdotool getwindowname "$window" 2>/dev/null) in
      *"background editor"*) return 0 ;;
    esac
    sleep 0.1
  done
  fail "the replay never reached the background editor"
  return 1
}

named_folder() { sed -n 's/^roundedit: the replay.s rounds are in the folder "\(.*\)"$/\1/p' "$scratch/editor.err"; }

# 1. The close button, nothing unsaved: the program ends at once.
make_recording "$scratch/turns-only.rec" "$background_editor"
if start_replay "$scratch/turns-only.rec" && await_background_editor; then
  "$probe" close "$window"
  await_exit 10
  [ "$status" -eq 0 ] || fail "closed during the replay: exit status $status, expected 0: $(cat "$scratch/editor.err")"
  [ -d "$(named_folder)" ] || fail "the closed replay named no folder of its own: $(cat "$scratch/editor.err")"
fi

# 2. SIGTERM with the bridge unsaved: kept in the replay's folder. The one
# beep of the refused save comes after the bridge is placed.
make_recording "$scratch/unsaved.rec" "$bridge_placed$refused_save$background_editor"
if start_replay "$scratch/unsaved.rec" && await_beeps 1; then
  kill -TERM "$editor_pid"
  await_exit 10
  folder=$(named_folder)
  [ "$status" -eq 7 ] || fail "SIGTERM during the replay: exit status $status, expected 7: $(cat "$scratch/editor.err")"
  [ -n "$folder" ] && [ -f "$folder/round.1.recovered" ] ||
    fail "no round.1.recovered in the replay's folder \"$folder\": $(cat "$scratch/editor.err")"
  grep -qF "roundedit: the unsaved round is kept in \"$folder/round.1.recovered\"" "$scratch/editor.err" ||
    fail "the recovery was not told: $(cat "$scratch/editor.err")"
  [ -e "$here/round.1.recovered" ] && fail "the recovery file went into the working folder"
fi

[ "$failures" -eq 0 ] && echo "window replay end test passed"
[ "$failures" -eq 0 ]
