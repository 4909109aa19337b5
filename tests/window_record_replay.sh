#!/usr/bin/env bash
# A session in the real window, recorded with --record, replayed: under a
# virtual X server xdotool clicks, double-clicks, turns the wheel and types
# a session that saves a round and leaves a change unsaved. Mid-way, the
# recording so far replayed headless must give the screen the window shows;
# at the end, the whole recording replayed headless must end as the window
# did, with the same round file, platform log and last screen. Replayed in
# the window, it must give the same round again, at its pace: no faster
# than half the time the session took (headless, it takes milliseconds).
#
# Arguments: the roundedit binary, the work folder with the picture files.
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -u

# shellcheck source=support/xvfb.sh
source "$(dirname "$0")/support/xvfb.sh"
# shellcheck source=support/gestures.sh
source "$(dirname "$0")/support/gestures.sh"
require_tools Xvfb xdotool xwininfo import compare convert
binary=$(realpath "$1")
pictures=$(realpath "$2")
start_xvfb 1600x1200  # the window opens at scale 2 here

# Starts the editor's window in the current folder with the arguments given,
# its log and last screen into window.log and window.pbm.
start_window() {
  env -u ROUNDEDIT_VIDEO ROUNDEDIT_LOG=window.log ROUNDEDIT_SCREEN=window.pbm \
    "$binary" "$@" </dev/null >"$scratch/editor.out" 2>"$scratch/editor.err" &
  editor_pid=$!
  window=$(timeout 10 xdotool search --sync --name '^roundedit( - |$)' 2>/dev/null | head -n1)
  [ -n "$window" ] || { fail "no window titled roundedit appeared"; return 1; }
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
}

# Replays a recording headless in a new folder with the pictures; sets
# $replayed to the folder and $status. One's own recording: --replay-here
# keeps its rounds in that folder, beside the ones they are compared with.
replay_headless() {
  replayed=$(mktemp -d "$scratch/replay-XXXXXX")
  cp -r "$pictures/." "$replayed/"
  cp "$1" "$replayed/session.rec"
  (cd "$replayed" && ROUNDEDIT_VIDEO=headless ROUNDEDIT_LOG=headless.log ROUNDEDIT_SCREEN=headless.pbm \
    timeout 10 "$binary" --replay-here session.rec </dev/null >/dev/null 2>headless.err)
  status=$?
}

now_ms() { echo $((${EPOCHREALTIME//[.,]/} / 1000)); }

mkdir "$scratch/window"
cp -r "$pictures/." "$scratch/window/"
cd "$scratch/window" || exit 1
began=$(now_ms)
if start_window --record session.rec; then
  expect_title "roundedit - round.1 - main menu"
  click $(answer_point "$main_menu" 2.edit)
  click $(answer_point "$edit_menu" 1.background)
  click $(slot_point 3)
  click $(cell_point 2 5)
  double_click $(cell_point 2 5)                # a road placed
  wheel down 4                                  # slot 7, a bridge
  double_click $(cell_point 4 0)
  type_keys 1 Return                            # its first move
  type_keys Return
  click $(answer_point "$edit_menu" 0.quit)
  click $(answer_point "$main_menu" 1.file)
  click $(answer_point "$file_menu" "2.save background")
  type_keys Return                              # saved as round.1
  click $(answer_point "$file_menu" 0.quit)
  click $(answer_point "$main_menu" 2.edit)
  click $(answer_point "$edit_menu" 2.item)
  wheel right 1                                 # slot 1, the hero
  double_click $(cell_point 3 4)
  type_keys 1 Return                            # the hero's first move: unsaved now
  expect_title "roundedit - *round.1 - item editor - slot 1 JUINGONG (hero) - row 3, column 4: BLANK (no tile); JUINGONG (hero) move 1"

  # Everything read so far is in the recording already.
  cp session.rec "$scratch/so-far.rec"
  replay_headless "$scratch/so-far.rec"
  [ "$status" -eq 3 ] || fail "the recording so far, replayed: status $status, expected 3 (the inputs ended)"
  read_window_size
  picture_in_window "$replayed/headless.pbm" "$scratch/expected.png"
  window_shows "$scratch/expected.png" ||
    fail "the window differs from the replay of the recording so far in" \
      "$(pixels_differing "$scratch/shot.png" "$scratch/expected.png") pixels"

  type_keys Return
  click $(answer_point "$edit_menu" 0.quit)
  click $(answer_point "$main_menu" 0.quit)
  click $(answer_point "$quit_question" 0.Yes)
  await_exit 10
  took_ms=$(($(now_ms) - began))
  [ "$status" -eq 0 ] || fail "the recorded session: exit status $status, expected 0: $(cat "$scratch/editor.err")"

  replay_headless session.rec
  [ "$status" -eq 0 ] || fail "the headless replay: exit status $status, expected 0: $(cat "$replayed/headless.err")"
  [ -s "$replayed/headless.err" ] && fail "the headless replay said: $(cat "$replayed/headless.err")"
  [ -f round.1 ] || fail "the window saved no round.1"
  cmp -s round.1 "$replayed/round.1" || fail "the replay's round.1 differs from the window's"
  cmp -s window.log "$replayed/headless.log" || fail "the replay's platform log differs from the window's"
  cmp -s window.pbm "$replayed/headless.pbm" || fail "the replay's last screen differs from the window's"

  # In the window, at the recorded pace.
  mkdir "$scratch/paced"
  cp -r "$pictures/." "$scratch/paced/"
  cp session.rec "$scratch/paced/"
  cd "$scratch/paced" || exit 1
  began=$(now_ms)
  if start_window --replay-here session.rec; then
    await_exit 60
    paced_ms=$(($(now_ms) - began))
    [ "$status" -eq 0 ] || fail "the replay in the window: exit status $status: $(cat "$scratch/editor.err")"
    cmp -s round.1 "$scratch/window/round.1" || fail "the window replay's round.1 differs from the session's"
    cmp -s window.log "$scratch/window/window.log" || fail "the window replay's platform log differs"
    [ "$paced_ms" -ge $((took_ms / 2)) ] ||
      fail "the window replay took $paced_ms ms, the session $took_ms ms: not at the recorded pace"
  fi
fi

[ "$failures" -eq 0 ] && echo "window record and replay test passed"
[ "$failures" -eq 0 ]
