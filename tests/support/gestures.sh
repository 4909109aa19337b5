# shellcheck shell=bash
# Shared by the window tests that use the mouse (sourced, not run): the
# menu prompts, where the answers, cells and slots are on the screen, and
# the gestures on them in the window at its scale and letterbox (scale,
# left, top; the window opens at scale 2 on a 1600 x 1200 screen).

main_menu="1.file 2.edit 0.quit"
file_menu="1.load background 2.save background 0.quit"
edit_menu="1.background 2.item 0.quit"
quit_question="Are you sure? 0.Yes 1.No"
# SDL counts two presses within half a second as a double click; separate
# clicks wait longer than that.
kApart_s=0.6

# Screen pixels: the menu answers, the cells' tile lines, the slots.
answer_point() {
  local prompt=$1 answer=$2 before
  before=${prompt%%"$answer"*}
  echo $((16 + 8 * ${#before} + 3)) 8
}
cell_point() { echo $((16 + 32 * $2 + 16)) $((18 + 56 * $1 + 4)); }
slot_point() { echo $((32 * $1 + 16)) 384; }

# Window pixel for a screen pixel at the window's scale and letterbox.
scale=2 left=0 top=0
move_to() {
  timeout 5 xdotool mousemove --window "$window" $((left + scale * $1 + scale / 2)) \
    $((top + scale * $2 + scale / 2))
}

click() {
  move_to "$@"
  timeout 5 xdotool click 1
  sleep "$kApart_s"
}
double_click() {
  move_to "$@"
  timeout 5 xdotool click --repeat 2 --delay 80 1
  sleep "$kApart_s"
}
# up, down, left or right, a number of notches.
wheel() {
  local -A button=([up]=4 [down]=5 [left]=6 [right]=7)
  timeout 5 xdotool click --repeat "$2" --delay 40 "${button[$1]}"
}
# Keys of the main rows (digits, Return) for the questions.
type_keys() { timeout 20 xdotool key --delay 15 "$@"; }

