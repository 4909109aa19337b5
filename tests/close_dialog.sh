#!/usr/bin/env bash
# Unsaved changes in the real window under a virtual X server. The close
# button (WM_DELETE_WINDOW) and, under openbox, Alt+F4 from full screen open
# the native dialog; each of its buttons, clicked or chosen with Return or
# Escape, does what it says: Save writes the round under the current name and
# ends, Quit without saving ends, Cancel leaves the editor exactly where it
# was, waiting for the same key. A save that fails says so in a second dialog
# and the editor goes on. Without unsaved changes the close ends the program
# at once. SIGTERM, SIGHUP, SIGINT, a window destroyed by another client and
# a lost display keep an unsaved round in a recovery file.
#
# Arguments: the roundedit binary, the work folder with the picture files.
# Exit 77 (skipped) when Xvfb, xdotool, a C compiler with libX11 or another
# tool it needs is missing. ROUNDEDIT_KEEP_SHOTS=DIR keeps the screenshot of
# the dialog in front of the full screen.
set -u

# shellcheck source=support/xvfb.sh
source "$(dirname "$0")/support/xvfb.sh"
require_tools Xvfb xdotool xwininfo cc import compare
binary=$(realpath "$1")
pictures=$(realpath "$2")
probe_source="$(dirname "$0")/support/x11_probe.c"

readonly kScreenWidth=1280 kScreenHeight=1024
start_xvfb "${kScreenWidth}x${kScreenHeight}"
probe="$scratch/x11_probe"
if ! cc -o "$probe" "$probe_source" -lX11 2>"$scratch/cc.log"; then
  echo "skipped: cannot build the X11 probe (cc, libx11-dev)"
  exit 77
fi

readonly kCloseTitle="Unsaved changes" kFailureTitle="Not saved"
# A road (slot 1) in the top-left cell, back at the main menu.
readonly edit_keys=(2 Return 1 Return Right KP_0 KP_Enter 0 Return)
# From the main menu: save under the name offered, then quit.
readonly save_keys=(1 Return 2 Return Return 0 Return)
readonly quit_keys=(0 Return 0 Return)
# The titles at the main menu after the edit, and after its save.
readonly unsaved_title='^roundedit - \*round\.1' saved_title='^roundedit - round\.1'

# What a save of that round writes.
printf '\001' >"$scratch/expected.round"
head -c 930 /dev/zero >>"$scratch/expected.round"

new_folder() {
  mkdir "$scratch/$1"
  cp -r "$pictures/." "$scratch/$1/"
  cd "$scratch/$1" || exit 1
}

type_keys() { xdotool key --delay 30 "$@"; }

# Sets dialog_x, dialog_y, dialog_width and dialog_height to the shown
# dialog of the title given; returns 1 when none comes within the time (ms).
find_dialog() {
  local place
  place=$("$probe" find "$1" "${2:-5000}") || return 1
  read -r dialog_id dialog_x dialog_y dialog_width dialog_height <<<"$place"
}

# A key pressed in the dialog, which a window manager would have focused.
dialog_key() {
  timeout 5 xdotool windowfocus --sync "$dialog_id" 2>/dev/null
  xdotool key "$1"
}

# The dialog's buttons stand in one row along its bottom, equally wide.
click_button() {
  local count=$1 index=$2
  xdotool mousemove $((dialog_x + dialog_width * (2 * index + 1) / (2 * count))) \
    $((dialog_y + dialog_height - 40)) click 1
}

# Answers the close dialog: "click N" on button N (0 Save, 1 Quit without
# saving, 2 Cancel) or "key NAME".
answer_close_dialog() {
  if ! find_dialog "$kCloseTitle"; then
    fail "$2: no dialog \"$kCloseTitle\" appeared"
    return 1
  fi
  case $1 in
    click*) click_button 3 "${1#click }" ;;
    key*) dialog_key "${1#key }" ;;
  esac
}

# The window manager's part once a dialog is gone: the editor has the focus.
focus_editor() { timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null; }

still_running() { sleep 0.5 && kill -0 "$editor_pid" 2>/dev/null; }

# The dialog of that title goes (5 s at most): its process ends, or it is
# closed, and the server takes its window away in its own time.
expect_dialog_gone() {
  for _ in $(seq 50); do
    "$probe" find "$1" 0 >/dev/null || return 0
    sleep 0.1
  done
  fail "$2: the dialog \"$1\" is still shown"
}

expect_round() {
  if ! cmp -s "$1" "$scratch/expected.round"; then fail "$2: $1 does not hold the edited round"; fi
}

expect_no_file() {
  if [ -e "$1" ]; then fail "$2: $1 was written"; fi
}

# ---------------------------------------------------------------------------
# 1. Each answer of the close dialog, clicked or by key.
readonly answers=(
  "click 0|saves" "click 1|quits" "click 2|cancels" "key Return|saves" "key Escape|cancels"
)
for row in "${answers[@]}"; do
  answer=${row%|*} outcome=${row#*|}
  what="close dialog, $answer"
  new_folder "answer-${answer// /-}"
  start_editor || continue
  type_keys "${edit_keys[@]}"
  capture_window "$scratch/before.png"
  "$probe" close "$window"
  answer_close_dialog "$answer" "$what" || continue
  case $outcome in
    saves)
      expect_exit_0 "$what"
      expect_round round.1 "$what"
      ;;
    quits)
      expect_exit_0 "$what"
      expect_no_file round.1 "$what"
      ;;
    cancels)
      still_running || fail "$what: the editor ended"
      expect_dialog_gone "$kCloseTitle" "$what"
      window_shows "$scratch/before.png" || fail "$what: the window changed"
      # The menu still waits for its answer: the round is saved from it.
      focus_editor
      type_keys "${save_keys[@]}" "${quit_keys[@]}"
      expect_exit_0 "$what, then the menu's save and quit"
      expect_round round.1 "$what, then the menu's save"
      ;;
  esac
  expect_no_file round.1.recovered "$what"
done

# 2. Cancel while the file-name field waits: the same field goes on.
new_folder cancel-in-field
if start_editor; then
  type_keys "${edit_keys[@]}" 1 Return 2 Return BackSpace
  "$probe" close "$window"
  if answer_close_dialog "key Escape" "cancel in the file-name field"; then
    focus_editor
    type_keys 2 Return 0 Return "${quit_keys[@]}"
    expect_exit_0 "cancel in the file-name field, then the name finished"
    expect_round round.2 "cancel in the file-name field"
    expect_no_file round.1 "cancel in the file-name field"
  fi
fi

# 3. A save from the dialog that fails: a second dialog says so, the editor
#    goes on, the file is left alone, and the close can be asked again.
readonly save_failures=("folder|" "write fault|write:1")
for row in "${save_failures[@]}"; do
  kind=${row%|*} fault=${row#*|}
  what="save from the dialog, $kind"
  new_folder "failure-${kind// /-}"
  if [ -z "$fault" ]; then mkdir round.1; else head -c 931 /dev/urandom >round.1; fi
  cp -r round.1 "$scratch/old.round"
  ROUNDEDIT_FILE_FAULT=$fault start_editor || continue
  type_keys "${edit_keys[@]}"
  "$probe" close "$window"
  answer_close_dialog "key Return" "$what" || continue
  if find_dialog "$kFailureTitle"; then
    dialog_key Return
    expect_dialog_gone "$kFailureTitle" "$what"
  else
    fail "$what: no dialog \"$kFailureTitle\" appeared"
  fi
  still_running || fail "$what: the editor ended"
  diff -r round.1 "$scratch/old.round" >/dev/null || fail "$what: round.1 was changed"
  "$probe" close "$window"
  answer_close_dialog "click 1" "$what, closed again" && expect_exit_0 "$what, then quit"
  rm -rf "$scratch/old.round"
done

# 4. Without unsaved changes (the round saved from the menu) the close ends
#    the program at once.
new_folder saved
if start_editor; then
  type_keys "${edit_keys[@]}" "${save_keys[@]}"
  await_title "$saved_title" || fail "the menu's save did not clear the title's mark"
  "$probe" close "$window"
  expect_exit_0 "close after the menu's save"
  expect_round round.1 "close after the menu's save"
fi

# 5. Alt+F4 from full screen, under a window manager: the dialog shows in
#    front of the full-screen picture; Cancel keeps the full screen.
new_folder full-screen
if ! start_openbox; then
  echo "note: no window manager (openbox), Alt+F4 from full screen is not checked"
elif start_editor; then
  type_keys "${edit_keys[@]}" F11
  await_window_width "$kScreenWidth" || fail "F11 did not make the window full screen"
  type_keys alt+F4
  if answer_close_dialog "key Escape" "Alt+F4 in full screen"; then
    still_running || fail "Alt+F4 in full screen, Cancel: the editor ended"
    await_window_width "$kScreenWidth" || fail "Cancel left full screen"
    type_keys alt+F4
    if find_dialog "$kCloseTitle"; then
      import -window root "$scratch/front.png"
      [ -n "${ROUNDEDIT_KEEP_SHOTS:-}" ] && cp "$scratch/front.png" "$ROUNDEDIT_KEEP_SHOTS/"
      # The dialog's own grey, not the editor's black or white, at its corner.
      colour=$(convert "$scratch/front.png" -format "%[pixel:p{$((dialog_x + 4)),$((dialog_y + 4))}]" info:)
      case $colour in
        black | white | "srgb(0,0,0)" | "srgb(255,255,255)") fail "the dialog is behind the full-screen window ($colour)" ;;
      esac
      dialog_key Return
      expect_exit_0 "Alt+F4 in full screen, Save"
      expect_round round.1 "Alt+F4 in full screen, Save"
    else
      fail "Alt+F4 again in full screen: no dialog appeared"
    fi
  fi
  # A window destroyed by another client under the window manager ends
  # the editor every time, the round kept (it once waited for ever on the
  # window's unmap); so does one destroyed while the close dialog is shown.
  for run in $(seq 12) dialog; do
    what="windowclose under openbox, run $run"
    new_folder "openbox-windowclose-$run"
    start_editor || continue
    type_keys "${edit_keys[@]}"
    await_title "$unsaved_title" || fail "$what: the edit did not mark the title"
    if [ "$run" = dialog ]; then
      "$probe" close "$window"
      find_dialog "$kCloseTitle" || fail "$what: no dialog appeared"
    fi
    xdotool windowclose "$window" 2>/dev/null
    await_exit
    [ "$status" = 7 ] || fail "$what: exit status $status, expected 7 (124: it did not end)"
    expect_round round.1.recovered "$what"
    expect_dialog_gone "$kCloseTitle" "$what"
  done
  kill "$openbox_pid" 2>/dev/null && wait "$openbox_pid" 2>/dev/null
  openbox_pid=""
fi

# 6. Ended from outside: signals and a destroyed window, with and without
#    unsaved changes.
readonly ends=(
  "TERM|unsaved|7" "HUP|unsaved|7" "INT|unsaved|7" "TERM|saved|0"
  "windowclose|unsaved|7" "windowclose|saved|0"
)
for row in "${ends[@]}"; do
  IFS='|' read -r how state expected <<<"$row"
  what="$how with the round $state"
  new_folder "end-$how-$state"
  start_editor || continue
  type_keys "${edit_keys[@]}"
  if [ "$state" = saved ]; then
    type_keys "${save_keys[@]}"
    await_title "$saved_title" || fail "$what: the menu's save did not clear the title's mark"
  else
    await_title "$unsaved_title" || fail "$what: the edit did not mark the title"
  fi
  if [ "$how" = windowclose ]; then
    xdotool windowclose "$window" 2>/dev/null
  else
    kill -s "$how" "$editor_pid"
  fi
  await_exit
  [ "$status" = "$expected" ] || fail "$what: exit status $status, expected $expected"
  if [ "$state" = unsaved ]; then
    expect_round round.1.recovered "$what"
    # grep, not the whole text: a sanitizer build adds its own report.
    grep -qxF "roundedit: the unsaved round is kept in \"$PWD/round.1.recovered\"" \
      "$scratch/editor.err" || fail "$what: standard error is \"$(cat "$scratch/editor.err")\""
  else
    expect_no_file round.1.recovered "$what"
  fi
done

# 7. A signal, or the window destroyed by another client, while the close
#    dialog waits for its answer ends the program at once all the same, the
#    round kept, the dialog gone with it.
for how in TERM QUIT windowclose; do
  what="$how in the close dialog"
  new_folder "$how-in-dialog"
  start_editor || continue
  type_keys "${edit_keys[@]}"
  "$probe" close "$window"
  if find_dialog "$kCloseTitle"; then
    if [ "$how" = windowclose ]; then
      xdotool windowclose "$window" 2>/dev/null
    else
      kill -s "$how" "$editor_pid"
    fi
    await_exit
    [ "$status" = 7 ] || fail "$what: exit status $status, expected 7"
    expect_round round.1.recovered "$what"
    expect_no_file round.1.recovered.2 "$what"
    # SDL shows the dialog from a child process: it must not outlive the editor.
    expect_dialog_gone "$kCloseTitle" "$what"
  else
    fail "$what: no dialog appeared"
  fi
done

# 8. A recorded session that meets the close dialog twice and answers it
#    differently, Cancel and then, after more keys, Save: replayed headless
#    and in the window, each question takes its recorded answer, and the
#    replay ends with the session's status and round file (in the working
#    folder: --replay-here).
new_folder recorded-answers
if start_editor --record session.rec; then
  what="recorded close dialogs"
  type_keys "${edit_keys[@]}"
  "$probe" close "$window"
  if answer_close_dialog "click 2" "$what, Cancel"; then
    focus_editor
    type_keys 2 Return 1 Return Right Right KP_0 KP_Enter 0 Return   # a second road, in column 2
    "$probe" close "$window"
    answer_close_dialog "click 0" "$what, Save" && expect_exit_0 "$what"
  fi
  [ -f round.1 ] || fail "$what: no round.1 saved"
  cmp -s round.1 "$scratch/expected.round" && fail "$what: the second road was not saved"
  recorded=$status
  for how in headless window; do
    new_folder "replayed-$how"
    cp "$scratch/recorded-answers/session.rec" .
    if [ "$how" = headless ]; then
      ROUNDEDIT_VIDEO=headless timeout 10 "$binary" --replay-here session.rec </dev/null >/dev/null 2>replay.err
      status=$?
    elif start_editor --replay-here session.rec; then
      await_exit 30
    fi
    [ "$status" -eq "$recorded" ] || fail "$what, replayed $how: status $status, the session's $recorded"
    cmp -s round.1 "$scratch/recorded-answers/round.1" || fail "$what, replayed $how: another round.1"
  done
fi

# 9. The display lost: the X server ends under the editor, which says so
#    once, keeps an unsaved round in one recovery file (the dialog's copy of
#    the program keeps none) and ends with 7, or with 2 when nothing was
#    unsaved. Each case takes the server away and starts another.
readonly losses=("unsaved|7" "close dialog|7" "saved|2")
for row in "${losses[@]}"; do
  state=${row%|*} expected=${row#*|}
  what="lost display, $state"
  [ -n "$xvfb_pid" ] || launch_xvfb "${kScreenWidth}x${kScreenHeight}"
  new_folder "lost-display-${state// /-}"
  start_editor || continue
  type_keys "${edit_keys[@]}"
  await_title "$unsaved_title" || fail "$what: the edit did not mark the title"
  case $state in
    saved)
      type_keys "${save_keys[@]}"
      await_title "$saved_title" || fail "$what: the menu's save did not clear the title's mark"
      ;;
    "close dialog")
      "$probe" close "$window"
      find_dialog "$kCloseTitle" || fail "$what: no dialog appeared"
      ;;
  esac
  kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  await_exit
  [ "$status" = "$expected" ] || fail "$what: exit status $status, expected $expected: $(cat "$scratch/editor.err")"
  lost_lines=$(grep -c "lost the connection to the display" "$scratch/editor.err")
  [ "$lost_lines" = 1 ] || fail "$what: the lost connection told $lost_lines times"
  if [ "$expected" = 7 ]; then
    expect_round round.1.recovered "$what"
    expect_no_file round.1.recovered.2 "$what"
    grep -qx "roundedit: the unsaved round is kept in \"$PWD/round.1.recovered\"" "$scratch/editor.err" ||
      fail "$what: the recovery file is not named on standard error"
  else
    expect_no_file round.1.recovered "$what"
  fi
done

[ "$failures" -eq 0 ] && echo "close dialog test passed"
[ "$failures" -eq 0 ]
