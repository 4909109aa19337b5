#!/usr/bin/env bash
# The real window under a virtual X server: the editor opens its window, shows
# exactly the screen that the headless mode draws, quits with the menu keys,
# ends with status 0 when its window is closed, and without any display ends
# with a status other than 0 and 1 and one line on standard error that says
# so plainly and names the ways to run without one.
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
readonly way_out="; without a display, run it with ROUNDEDIT_VIDEO=headless (keys on standard input) or use the browser build (bash scripts/web-build.sh)"
if [ "$lines" -ne 1 ] ||
  [ "$(cat "$scratch/nodisplay.err")" != "roundedit: there is no display to open a window on (DISPLAY is not set)$way_out" ]; then
  fail "without a display: standard error is not the one line expected"
  sed 's/^/  stderr: /' "$scratch/nodisplay.err"
fi

# 5. A display named that has no server: its name, the reason, the way out.
env -u WAYLAND_DISPLAY -u ROUNDEDIT_VIDEO DISPLAY=:987 \
  timeout 10 "$binary" </dev/null >/dev/null 2>"$scratch/nodisplay.err"
status=$?
# The first line: a sanitizer build may add its report of suppressed leaks.
said=$(head -n1 "$scratch/nodisplay.err")
if [ "$status" -ne 2 ] || [[ "$said" != 'roundedit: cannot open a window on the display ":987" ('*")$way_out" ]]; then
  fail "with a display that is not there: status $status, standard error \"$said\""
fi

[ "$failures" -eq 0 ] && echo "window smoke test passed"
[ "$failures" -eq 0 ]
