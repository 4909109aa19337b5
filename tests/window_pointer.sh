#!/usr/bin/env bash
# The mouse and the title in the real window under a virtual X server:
# xdotool clicks the menu answers, the cells and the slots, double-clicks
# cells to place, turns the wheel and types the questions' answers. After
# every gesture the window must show the screen that the headless mode draws
# for the keys the gestures stand for, and at the end the saved round must
# equal the headless one byte for byte. The title follows the place, the
# slot, the cell and the unsaved mark. A window resized to scale 1 takes its
# clicks through the letterbox, and a click on the letterbox does nothing.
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

# The last screen pixel of a cell's tile line, its rightmost column.
last_cell_point() { echo $((16 + 32 * $2 + 31)) $((18 + 56 * $1 + 4)); }
# A click on the last window pixel of a screen pixel (its bottom right at
# the window's scale): it still maps into that screen pixel.
click_last_window_pixel() {
  timeout 5 xdotool mousemove --window "$window" $((left + scale * $1 + scale - 1)) \
    $((top + scale * $2 + scale - 1))
  timeout 5 xdotool click 1
  sleep "$kApart_s"
}

mkdir "$scratch/window"
cp -r "$pictures/." "$scratch/window/"
cd "$scratch/window" || exit 1
readonly empty_cell=": BLANK (no tile); BLANK (no item)"

if start_editor; then
  expect_title "roundedit - round.1 - main menu"
  step "a click on 2.edit" '2\r' click $(answer_point "$main_menu" 2.edit)
  step "a click on 1.background" '1\r' click $(answer_point "$edit_menu" 1.background)
  expect_title "roundedit - round.1 - background editor - slot 0 BLANK (no tile) - row 0, column 0$empty_cell"
  step "a click on slot 3" '\000M\000M\000M' click $(slot_point 3)
  step "a click on a cell" '2266666' click $(cell_point 2 5)
  expect_title "roundedit - round.1 - background editor - slot 3 GILL (road) - row 2, column 5$empty_cell"
  step "a click on the last window pixel of a cell" '26' click_last_window_pixel $(last_cell_point 3 6)
  expect_title "roundedit - round.1 - background editor - slot 3 GILL (road) - row 3, column 6$empty_cell"
  step "a click back on the cell before" '84' click $(cell_point 2 5)
  step "a double click on the frame's cell" '0' double_click $(cell_point 2 5)
  expect_title "roundedit - *round.1 - background editor - slot 3 GILL (road) - row 2, column 5: GILL (road); BLANK (no item)"
  step "the wheel down, four notches" '\000M\000M\000M\000M' wheel down 4
  step "a double click on another cell: the bridge's question" '22444440' double_click $(cell_point 4 0)
  step "a click and the wheel while the question is open" '' eval 'click $(cell_point 0 0); wheel up 1'
  step "the question answered with keys" '1\r' type_keys 1 Return
  step "the wheel up, one notch" '\000K' wheel up 1
  step "a click on slot 12" '\000M\000M\000M\000M\000M\000M' click $(slot_point 12)
  step "a click on the palette's slot 12 again" '' click $(slot_point 12)
  step "Enter leaves" '\r' type_keys Return
  step "a click on 2.item" '2\r' click $(answer_point "$edit_menu" 2.item)
  step "the wheel left: slot 13" '\000K' wheel left 1
  step "a double click on a cell: the box's questions" '222666660' double_click $(cell_point 4 5)
  step "the box's answers" '5\r3\r' type_keys 5 Return 3 Return
  expect_title "roundedit - *round.1 - item editor - slot 13 BOX (box) - row 4, column 5: BLANK (no tile); BOX (box) amount 5, effect 3"
  step "the wheel right, twice: slot 1" '\000M\000M' wheel right 2
  step "a click on row 0 and on the info panel" '' eval 'click $(cell_point 0 3); click 500 380'
  step "a double click: the hero's question" '44444220' double_click $(cell_point 6 0)
  step "the hero's answer" '1\r' type_keys 1 Return
  step "Enter leaves" '\r' type_keys Return
  step "a click on 0.quit" '0\r' click $(answer_point "$edit_menu" 0.quit)
  step "a click on 1.file" '1\r' click $(answer_point "$main_menu" 1.file)
  step "a click on 2.save background" '2\r' click $(answer_point "$file_menu" "2.save background")
  step "the name offered taken" '\r' type_keys Return
  expect_title "roundedit - round.1 - file menu"
  step "a click on 0.quit" '0\r' click $(answer_point "$file_menu" 0.quit)
  step "a double click on 0.quit does not confirm" '0\r' double_click $(answer_point "$main_menu" 0.quit)
  click $(answer_point "$quit_question" 0.Yes)
  expect_exit_0 "quit with a click on 0.Yes"
  headless_run "${keys_so_far}0\r"
  if [ "$status" -ne 0 ]; then
    fail "the headless run of the keys ended with status $status"
  elif ! cmp -s "$scratch/window/round.1" "$headless_folder/round.1"; then
    fail "the round saved in the window differs from the headless one"
  fi
fi

# Scale 1 in a larger window: the picture sits in a letterbox.
if start_editor; then
  timeout 5 xdotool windowsize --sync "$window" 800 600
  read_window_size
  scale=1 left=$(((window_width - 640) / 2)) top=$(((window_height - 400) / 2))
  keys_so_far=""
  step "a click on the letterbox" '' eval 'timeout 5 xdotool mousemove --window "$window" 5 5 click 1'
  step "a click on 2.edit at scale 1" '2\r' click $(answer_point "$main_menu" 2.edit)
  step "a click on 2.item at scale 1" '2\r' click $(answer_point "$edit_menu" 2.item)
  step "a double click on a cell at scale 1" '2660' double_click $(cell_point 2 2)
  step "its answer" '1\r' type_keys 1 Return
  timeout 5 xdotool windowclose "$window" 2>/dev/null
  expect_exit_0 "closed at scale 1"
fi

[ "$failures" -eq 0 ] && echo "window pointer test passed"
[ "$failures" -eq 0 ]
