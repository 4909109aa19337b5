#!/usr/bin/env bash
# The real window under a virtual X server: the editor opens its window, shows
# exactly the screen that the headless mode draws, quits with the menu keys,
# ends with status 0 when its window is closed, and without any display ends
# with one line on standard error and a status other than 0 and 1.
#
# Arguments: the roundedit binary, the work folder with the picture files.
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u

# shellcheck source=support/xvfb.sh
source "$(dirname "$0")/support/xvfb.sh"
require_tools Xvfb xdotool xwininfo
binary=$(realpath "$1")
pictures=$(realpath "$2")
probe_source=$(realpath "$(dirname "$0")/support/x11_probe.c")
start_xvfb 1280x1024

mkdir "$scratch/work"
cp -r "$pictures/." "$scratch/work/"
cd "$scratch/work" || exit 1

# 1. The menu keys quit, and the window shows the headless mode's screen
#    pixel for pixel (the answer "1" typed into the main menu's field).
printf '1' | ROUNDEDIT_VIDEO=headless ROUNDEDIT_SCREEN="$scratch/expected.pbm" \
  "$binary" >/dev/null 2>&1
if start_editor; then
  xdotool key --delay 30 1
  if command -v import >/dev/null && command -v compare >/dev/null; then
    window_shows "$scratch/expected.pbm" || fail "the window does not show the headless screen"
  else
    echo "note: ImageMagick is missing, the picture is not compared"
  fi
  xdotool key --delay 30 BackSpace 0 Return 0 Return
  expect_exit_0 "quit with 0 Return 0 Return"
fi

# 2. The close button: a window manager sends WM_DELETE_WINDOW.
if cc -o "$scratch/x11_probe" "$probe_source" -lX11 2>/dev/null; then
  if start_editor; then
    "$scratch/x11_probe" close "$window"
    expect_exit_0 "close button (WM_DELETE_WINDOW)"
  fi
else
  echo "note: cannot build the X11 probe (cc, libx11-dev), the close button is not checked"
fi

# 3. A window destroyed by another client counts as closed, too.
if start_editor; then
  xdotool windowclose "$window" 2>/dev/null
  expect_exit_0 "window destroyed by xdotool windowclose"
fi

# 4. No display at all.
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u ROUNDEDIT_VIDEO \
  timeout 10 "$binary" </dev/null >/dev/null 2>"$scratch/nodisplay.err"
status=$?
lines=$(wc -l <"$scratch/nodisplay.err")
if [ "$status" -eq 0 ] || [ "$status" -eq 1 ] || [ "$status" -eq 124 ]; then
  fail "without a display: exit status $status, expected another non-zero status"
fi
if [ "$lines" -ne 1 ]; then
  fail "without a display: $lines lines on standard error, expected 1"
  sed 's/^/  stderr: /' "$scratch/nodisplay.err"
fi

[ "$failures" -eq 0 ] && echo "window smoke test passed"
[ "$failures" -eq 0 ]
