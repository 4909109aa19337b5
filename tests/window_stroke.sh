#!/usr/bin/env bash
# Strokes of the mouse in the real window under a virtual X server: a drag
# with the button held paints every cell it passes (the bridge's question
# once, answered while the button is held), Ctrl+Z takes the stroke back in
# one step, Shift+press sets the mark and Shift+drag marks a region that
# Ctrl+C and Ctrl+V then copy. A stroke made while the editor was stopped,
# its press and moves all waiting when it reads the press (a busy machine),
# paints every cell all the same. After every gesture the window must show the
# screen that the headless mode draws for the keys the gesture stands for,
# the title names the region's size, and at the end the saved round equals
# the headless one byte for byte.
#
# Arguments: the roundedit binary, the work folder with the picture files.
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -u

# shellcheck source=support/xvfb.sh
source "$(dirname "$0")/support/xvfb.sh"
require_tools Xvfb xdotool xwininfo import compare convert
binary=$(realpath "$1")
pictures=$(realpath "$2")
# The window opens at scale 2 (1280 x 800) on this screen.
start_xvfb 1600x1200

# shellcheck source=support/gestures.sh
source "$(dirname "$0")/support/gestures.sh"

hold_at() {
  move_to "$@"
  timeout 5 xdotool mousedown 1
}
drag_to() { move_to "$@"; }
let_go() {
  timeout 5 xdotool mouseup 1
  sleep "$kApart_s"
}
shift_down() { timeout 5 xdotool keydown Shift_L; }
shift_up() { timeout 5 xdotool keyup Shift_L; }

# The move keys from the background editor's first cell, (0, 0).
moves_from_start() {
  local keys="" i
  for ((i = 0; i < $1; i++)); do keys+=2; done
  for ((i = 0; i < $2; i++)); do keys+=6; done
  echo "$keys"
}

mkdir "$scratch/window"
cp -r "$pictures/." "$scratch/window/"
cd "$scratch/window" || exit 1

if start_editor; then
  step "a click on 2.edit" '2\r' click $(answer_point "$main_menu" 2.edit)
  step "a click on 1.background" '1\r' click $(answer_point "$edit_menu" 1.background)
  step "a click on slot 3" '\000M\000M\000M' click $(slot_point 3)
  step "a press holds on a cell" "$(moves_from_start 2 3)" hold_at $(cell_point 2 3)
  step "the drag into the next cell paints both" '060' drag_to $(cell_point 2 4)
  step "on, and down a row" '60260' eval 'drag_to $(cell_point 2 5); drag_to $(cell_point 3 6)'
  step "the release" '' let_go
  # Octal codes as printf %b reads them: \0 and three digits.
  step "Ctrl+Z takes the stroke back whole" '\0032\0032\0032\0032' type_keys ctrl+z
  step "a click on slot 7" '\000M\000M\000M\000M' click $(slot_point 7)
  step "a bridge stroke: the question at the pressed cell" '22440' \
    eval 'hold_at $(cell_point 4 1); drag_to $(cell_point 4 2)'
  step "answered while the button is held" '1\r601\r' type_keys 1 Return
  step "the stroke goes on without a question" '601\r' drag_to $(cell_point 4 3)
  step "the release" '' let_go
  step "Shift+press sets the mark" '88866666\0013' \
    eval 'shift_down; move_to $(cell_point 1 8); timeout 5 xdotool click 1; shift_up; sleep "$kApart_s"'
  step "Shift+drag marks a region" '\00132626' \
    eval 'shift_down; hold_at $(cell_point 1 8); drag_to $(cell_point 2 9); drag_to $(cell_point 3 10); let_go; shift_up'
  expect_title "roundedit - *round.1 - background editor - slot 7 DARI (bridge) - region 3 × 3 - row 3, column 10: BLANK (no tile); BLANK (no item)"
  step "Ctrl+C copies the region" '\0003' type_keys ctrl+c
  step "a click on a cell and Ctrl+V" '2244444\0026' eval 'click $(cell_point 5 5); type_keys ctrl+v'
  step "Enter leaves" '\r' type_keys Return
  step "a click on 0.quit" '0\r' click $(answer_point "$edit_menu" 0.quit)
  step "a click on 1.file" '1\r' click $(answer_point "$main_menu" 1.file)
  step "a click on 2.save background" '2\r' click $(answer_point "$file_menu" "2.save background")
  step "the name offered taken" '\r' type_keys Return
  step "a click on 0.quit" '0\r' click $(answer_point "$file_menu" 0.quit)
  step "a click on 0.quit" '0\r' click $(answer_point "$main_menu" 0.quit)
  click $(answer_point "$quit_question" 0.Yes)
  expect_exit_0 "quit with a click on 0.Yes"
  headless_run "${keys_so_far}0\r"
  if [ "$status" -ne 0 ]; then
    fail "the headless run of the keys ended with status $status"
  elif ! cmp -s "$scratch/window/round.1" "$headless_folder/round.1"; then
    fail "the round saved in the window differs from the headless one"
  fi
fi

# The whole stroke made while the editor is stopped: it reads the press and
# the moves after it from one batch.
stroke_while_stopped() {
  kill -STOP "$editor_pid"
  hold_at $(cell_point 2 3)
  drag_to $(cell_point 2 4)
  drag_to $(cell_point 2 5)
  drag_to $(cell_point 3 6)
  timeout 5 xdotool mouseup 1
  kill -CONT "$editor_pid"
}

mkdir "$scratch/stopped"
cp -r "$pictures/." "$scratch/stopped/"
cd "$scratch/stopped" || exit 1
keys_so_far=""
if start_editor; then
  step "a click on 2.edit" '2\r' click $(answer_point "$main_menu" 2.edit)
  step "a click on 1.background" '1\r' click $(answer_point "$edit_menu" 1.background)
  step "a click on slot 3" '\000M\000M\000M' click $(slot_point 3)
  step "a stroke while the editor is stopped" "$(moves_from_start 2 3)06060260" stroke_while_stopped
  step "Enter leaves" '\r' type_keys Return
  step "a click on 0.quit" '0\r' click $(answer_point "$edit_menu" 0.quit)
  step "a click on 0.quit" '0\r' click $(answer_point "$main_menu" 0.quit)
  click $(answer_point "$quit_question" 0.Yes)
  expect_exit_0 "quit with a click on 0.Yes after the stopped stroke"
fi

[ "$failures" -eq 0 ] && echo "window stroke test passed"
[ "$failures" -eq 0 ]
