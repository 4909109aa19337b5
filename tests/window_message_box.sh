#!/usr/bin/env bash
# A missing picture file with the real window: without a terminal on
# standard error (a desktop launcher's start) the editor names the file on
# standard error and in a message box over its window, and ends with status
# 1 once the box's button is pressed; with standard error on a terminal it
# shows no box and ends at once.
#
# Arguments: the roundedit binary, the work folder with the picture files.
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u

# shellcheck source=support/xvfb.sh
source "$(dirname "$0")/support/xvfb.sh"
require_tools Xvfb xdotool xwininfo
binary=$(realpath "$1")
pictures=$(realpath "$2")
start_xvfb 1280x1024

mkdir "$scratch/art"
cp "$pictures/title" "$pictures/back.fnt" "$scratch/art/"
art=$(cd "$scratch/art" && pwd -P)
expected="roundedit: cannot read the picture file \"item.fnt\": it is missing or empty (looked in \"$art\")"

# Sets $box to the id of the window titled roundedit that is not the
# editor's 640 x 400 one, waiting up to 10 s for it.
await_box() {
  for _ in $(seq 100); do
    box=$(xwininfo -root -tree 2>/dev/null |
      awk '$2 == "\"roundedit\":" && $0 !~ / 640x400\+/ {print $1; exit}')
    [ -n "$box" ] && return 0
    sleep 0.1
  done
  return 1
}

# 1. No terminal: the box waits over the window until its button is pressed.
env -u ROUNDEDIT_VIDEO -u ROUNDEDIT_SCREEN -u ROUNDEDIT_LOG \
  "$binary" --pictures "$art" </dev/null >/dev/null 2>"$scratch/editor.err" &
editor_pid=$!
if await_box; then
  sleep 0.5
  kill -0 "$editor_pid" 2>/dev/null || fail "the editor did not wait for the message box"
  [ -n "${ROUNDEDIT_MESSAGE_BOX_SHOT:-}" ] && import -window root "$ROUNDEDIT_MESSAGE_BOX_SHOT"
  timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key --window "$box" Return
  await_exit
  [ "$status" -eq 1 ] || fail "after the message box: exit status $status, expected 1"
else
  fail "no message box appeared beside the editor's window"
  await_exit
fi
# The first line: a sanitizer build may add its report of suppressed leaks.
[ "$(head -n1 "$scratch/editor.err")" = "$expected" ] ||
  fail "standard error without a terminal: \"$(cat "$scratch/editor.err")\""

# 2. On a terminal: the line there, no box, and the end at once.
if script -qec true /dev/null >/dev/null 2>&1; then
  shown=$(timeout 10 script -qec "env -u ROUNDEDIT_VIDEO '$binary' --pictures '$art' </dev/null" /dev/null)
  status=$?
  [ "$status" -eq 1 ] || fail "on a terminal: exit status $status, expected 1 (124: it waited)"
  [ "$(tr -d '\r' <<<"$shown" | head -n1)" = "$expected" ] || fail "on a terminal: \"$shown\""
else
  echo "note: no util-linux script or no pseudo-terminal, the terminal case is not checked"
fi

[ "$failures" -eq 0 ] || exit 1
echo "ok"
