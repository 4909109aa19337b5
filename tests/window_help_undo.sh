#!/bin/bash
# The help page and undo/redo in the real window under Xvfb: F12, the key
# that closes the page, Ctrl+Z and Ctrl+Y show, pixel for pixel at scale 2,
# what the headless mode shows for the same key codes.
# Usage: window_help_undo.sh EDITOR WORK_DIR (the folder with the pictures).
binary=$1
work=$2
# shellcheck source=support/xvfb.sh
source "$(dirname "$0")/support/xvfb.sh"
require_tools Xvfb xdotool import compare convert
start_xvfb 1280x1024
cd "$scratch" || exit 1
cp "$work/title" "$work/back.fnt" "$work/item.fnt" .

# The headless screen for the codes.
headless_screen() {
  printf '%b' "$1" | ROUNDEDIT_VIDEO=headless ROUNDEDIT_SCREEN="$scratch/$2.pbm" "$binary" 2>/dev/null
}

headless_screen '\0\0206' help
headless_screen '' title
headless_screen '2\r1\r\0M06\032' undone
headless_screen '2\r1\r\0M06\032\031' redone

# The window shows the headless screen at its whole-number scale, centred.
expect_window() {
  local scale left top
  read_window_size
  scale=$((window_width / 640 < window_height / 400 ? window_width / 640 : window_height / 400))
  [ "$scale" -ge 1 ] || scale=1
  left=$(((window_width - 640 * scale) / 2))
  top=$(((window_height - 400 * scale) / 2))
  convert -size "${window_width}x$window_height" xc:black \( "$scratch/$2.pbm" -sample "$((100 * scale))%" \) \
    -geometry "+$left+$top" -composite "$scratch/$2.png"
  window_shows "$scratch/$2.png" || fail "$1: the window differs from the headless screen in" \
    "$(pixels_differing "$scratch/shot.png" "$scratch/$2.png") pixels"
}

if start_editor; then
  timeout 20 xdotool key --delay 30 F12
  expect_window "F12 at the main menu" help
  timeout 20 xdotool key --delay 30 x
  expect_window "a key after F12" title
  timeout 20 xdotool key --delay 30 2 Return 1 Return Right KP_0 KP_6 ctrl+z
  expect_window "Ctrl+Z after a road and a move" undone
  timeout 20 xdotool key --delay 30 ctrl+y
  expect_window "Ctrl+Y after it" redone
  timeout 20 xdotool key --delay 30 Return 0 Return 0 Return 0 Return
  expect_exit_0 "quit with the menu keys"
fi
[ -n "$ROUNDEDIT_KEEP_SHOTS" ] && cp "$scratch"/*.png "$ROUNDEDIT_KEEP_SHOTS"/
exit $((failures > 0))
