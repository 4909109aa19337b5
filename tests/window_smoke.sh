#!/usr/bin/env bash
# The real window under a virtual X server: the editor opens its window, shows
# exactly the screen that the headless mode draws, quits with the menu keys,
# ends with status 0 when its window is closed, and without any display ends
# with one line on standard error and a status other than 0 and 1.
#
# Arguments: the roundedit binary, the work folder with the picture files.
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u

for tool in Xvfb xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
binary=$(realpath "$1")
pictures=$(realpath "$2")

scratch=$(mktemp -d)
xvfb_pid=""
editor_pid=""
cleanup() {
  [ -n "$editor_pid" ] && kill -9 "$editor_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Xvfb picks a free display number itself and writes it to the given fd.
# -noreset keeps it from restarting each time the editor disconnects.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
if ! [ -s "$scratch/display" ]; then
  echo "FAIL: Xvfb did not start"
  cat "$scratch/xvfb.log"
  exit 1
fi
export DISPLAY=":$(head -n1 "$scratch/display")"
unset WAYLAND_DISPLAY

mkdir "$scratch/work"
cp -r "$pictures/." "$scratch/work/"
cd "$scratch/work" || exit 1

# Starts the editor in the window and sets $window to its window id.
start_editor() {
  env -u ROUNDEDIT_VIDEO -u ROUNDEDIT_SCREEN -u ROUNDEDIT_LOG \
    "$binary" </dev/null >"$scratch/editor.out" 2>"$scratch/editor.err" &
  editor_pid=$!
  window=$(timeout 10 xdotool search --sync --name '^roundedit$' 2>/dev/null | head -n1)
  if [ -z "$window" ]; then
    fail "no window titled roundedit appeared"
    return 1
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null
  return 0
}

# Waits up to 10 s for the editor to end; sets $status (124 when it did not).
await_exit() {
  status=124
  for _ in $(seq 100); do
    if ! kill -0 "$editor_pid" 2>/dev/null; then
      wait "$editor_pid"
      status=$?
      editor_pid=""
      return
    fi
    sleep 0.1
  done
  kill -9 "$editor_pid" 2>/dev/null
  wait "$editor_pid" 2>/dev/null
  editor_pid=""
}

expect_exit_0() {
  await_exit
  if [ "$status" -ne 0 ]; then
    fail "$1: exit status $status, expected 0"
    sed 's/^/  stderr: /' "$scratch/editor.err"
  fi
}

# Polls a screenshot of the window until it equals the PBM (5 s at most).
window_shows() {
  local expected=$1 geometry x y
  geometry=$(xwininfo -id "$window")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
  for _ in $(seq 50); do
    import -window root -crop "640x400+$x+$y" +repage "$scratch/shot.png" 2>/dev/null
    if [ "$(compare -metric AE "$scratch/shot.png" "$expected" null: 2>&1)" = "0" ]; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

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
cat >"$scratch/wm_delete.c" <<'EOF'
#include <X11/Xlib.h>
#include <stdlib.h>
#include <string.h>
int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (argc != 2 || !display) return 2;
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = (Window)strtoul(argv[1], NULL, 0);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return 0;
}
EOF
if cc -o "$scratch/wm_delete" "$scratch/wm_delete.c" -lX11 2>/dev/null; then
  if start_editor; then
    "$scratch/wm_delete" "$window"
    expect_exit_0 "close button (WM_DELETE_WINDOW)"
  fi
else
  echo "note: cannot build the WM_DELETE_WINDOW sender (cc, libx11-dev), not checked"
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
