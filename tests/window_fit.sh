#!/usr/bin/env bash
# The window opens at the largest whole-number scale of the screen (at least
# 1) that fits the desktop's usable area with room for a window manager's
# frame, centred in that area, and shows the picture at that scale; it is
# titled "roundedit". One virtual X server a case, without a window manager
# (the whole screen is usable, unless the case announces a work area as a
# panel would), and one under openbox, whose frame must lie on the screen.
#
# Arguments: the roundedit binary, the work folder with the picture files.
# Exit 77 (skipped) when Xvfb, xdotool or another tool it needs is missing.
set -u

# shellcheck source=support/xvfb.sh
source "$(dirname "$0")/support/xvfb.sh"
require_tools Xvfb xdotool xwininfo xprop import compare convert
binary=$(realpath "$1")
pictures=$(realpath "$2")

# Screen, work area ("-": none announced), and the window's inside expected:
# width x height + left + top. Each screen is well clear of the sizes where
# the scale changes.
readonly cases=(
  "800x600   -                1x 640x400+80+100"
  "1920x1080 -                2x 1280x800+320+140"
  "2200x1400 -                3x 1920x1200+140+100"
  "1920x1080 0,100,1920,800   1x 640x400+640+300"
  "600x300   -                1x 640x400+0+0"
)

# The headless screen after the answer "1" in the main menu.
headless_screen() {
  (cd "$scratch/work" && printf '1' | ROUNDEDIT_VIDEO=headless ROUNDEDIT_SCREEN="$1" \
    timeout 10 "$binary" >/dev/null 2>&1)
}

# Sets `place` to the window's inside as WxH+X+Y, and `x` and `y`.
read_window_place() {
  local geometry
  geometry=$(timeout 5 xwininfo -id "$window" 2>/dev/null)
  x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
  y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")
  read_window_size
  place="${window_width}x$window_height+$x+$y"
}

# Sets `screen_width` and `screen_height` to the root window's size.
read_screen_size() {
  read -r screen_width screen_height < <(timeout 5 xwininfo -root |
    awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}')
}

# The editor's window on the present display: placed as expected, and
# showing the headless screen at the scale given.
check_opening() {
  local what=$1 scale=$2 expected_place=$3
  cd "$scratch/work" || exit 1
  start_editor || return 1
  read_window_place
  read_screen_size
  [ "$place" = "$expected_place" ] || fail "$what: the window opened at $place, not $expected_place"
  xdotool key --delay 30 1
  # A screenshot holds only what lies on the screen.
  convert "$scratch/expected.pbm" -sample "$((100 * scale))%" \
    -crop "$((screen_width - x))x$((screen_height - y))+0+0" +repage "$scratch/expected-$scale.png"
  if [ "$place" = "$expected_place" ] && ! window_shows "$scratch/expected-$scale.png"; then
    fail "$what: the window does not show the headless screen at scale $scale" \
      "($(pixels_differing "$scratch/shot.png" "$scratch/expected-$scale.png") pixels differ)"
  fi
  cp "$scratch/shot.png" "$scratch/opening-${what// /_}.png" 2>/dev/null
  xdotool key --delay 30 BackSpace 0 Return 0 Return
  expect_exit_0 "$what: quit with 0 Return 0 Return"
  return 0
}

# Ends the present X server (and the window manager on it) and keeps the
# scratch folder for the next case.
stop_display() {
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null && wait "$openbox_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  openbox_pid="" xvfb_pid=""
}

for entry in "${cases[@]}"; do
  read -r screen workarea scale expected <<<"$entry"
  start_xvfb "$screen"
  mkdir "$scratch/work"
  cp -r "$pictures/." "$scratch/work/"
  headless_screen "$scratch/expected.pbm"
  if [ "$workarea" != - ]; then
    timeout 5 xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$workarea"
  fi
  check_opening "screen $screen, work area $workarea" "${scale%x}" "$expected"
  [ -n "${ROUNDEDIT_KEEP_SHOTS:-}" ] && mkdir -p "$ROUNDEDIT_KEEP_SHOTS" &&
    cp "$scratch"/opening-*.png "$ROUNDEDIT_KEEP_SHOTS/" 2>/dev/null
  stop_display
  rm -rf "$scratch"
  scratch=""
done

# Under a window manager the frame comes on top: the window still opens at
# scale 2 on a 1920 x 1080 screen, and its frame lies wholly on the screen.
start_xvfb 1920x1080
mkdir "$scratch/work"
cp -r "$pictures/." "$scratch/work/"
headless_screen "$scratch/expected.pbm"
if start_openbox; then
  cd "$scratch/work" || exit 1
  if start_editor; then
    await_window_width 1280
    [ "${window_width}x$window_height" = 1280x800 ] ||
      fail "under openbox: the window opened at ${window_width}x$window_height, not 1280x800"
    # The window manager frames the window in its own time: its extents
    # are awaited, then the place read.
    for _ in $(seq 100); do
      read -r frame_left frame_right frame_top frame_bottom < <(timeout 5 xprop -id "$window" \
        _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
      [ -n "${frame_bottom:-}" ] && break
      sleep 0.1
    done
    read_window_place
    if [ -z "${frame_bottom:-}" ]; then
      fail "under openbox: the window has no _NET_FRAME_EXTENTS"
    elif ((x - frame_left < 0 || y - frame_top < 0 ||
      x + window_width + frame_right > 1920 || y + window_height + frame_bottom > 1080)); then
      fail "under openbox: the frame ($frame_left $frame_right $frame_top $frame_bottom)" \
        "around $place does not lie on the 1920x1080 screen"
    fi
    xdotool key --delay 30 0 Return 0 Return
    expect_exit_0 "under openbox: quit with 0 Return 0 Return"
  fi
else
  echo "note: no window manager (openbox), the frame is not checked"
fi

[ "$failures" -eq 0 ] && echo "window fit test passed"
[ "$failures" -eq 0 ]
