# shellcheck shell=bash
# Shared by the window tests (sourced, not run): a virtual X server of the
# test's own, the editor started in its window and its end awaited, and
# screenshots of the window compared with pictures. Every wait has a limit,
# and whatever was started is ended, by its process id, when the test exits.
#
# Call require_tools first, then start_xvfb; both may end the test. The test
# sets `binary` to the editor before it starts one.

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Skipped (77) when one of the tools is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
}

scratch=""
xvfb_pid=""
openbox_pid=""
editor_pid=""
window=""
stop_all() {
  [ -n "$editor_pid" ] && kill -9 "$editor_pid" 2>/dev/null
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null && wait "$openbox_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "$scratch" ] && rm -rf "$scratch"
}

# Makes $scratch and starts Xvfb with a screen of the given size (default
# 1280x1024), exporting its DISPLAY. Xvfb picks a free display number itself
# and writes it to the given fd, so tests running side by side never share
# one; -noreset keeps it from restarting each time the editor disconnects.
start_xvfb() {
  scratch=$(mktemp -d)
  trap stop_all EXIT
  trap 'exit 143' INT TERM  # so that the exit trap runs
  launch_xvfb "${1:-1280x1024}"
}

# Another server in place of one that a test took away (the same $scratch).
# Clients try a display's abstract socket before its file, and the abstract
# names are shared by every root file system on the machine (a chroot, a
# container on the host's network): a number whose abstract socket another
# system's server holds would send our clients there. Such a number is kept
# taken by its server until one of our own is found, then given back.
launch_xvfb() {
  local size=$1 passed_over=() number pid
  for _ in $(seq 10); do
    start_one_xvfb "$size"
    number=$(head -n1 "$scratch/display")
    holds_abstract_socket "$xvfb_pid" "$number" && break
    passed_over+=("$xvfb_pid")
  done
  for pid in "${passed_over[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  DISPLAY=":$number"
  export DISPLAY
  unset WAYLAND_DISPLAY
}

# Starts Xvfb, which picks a free display number and writes it to
# $scratch/display; ends the test when it does not come up.
start_one_xvfb() {
  rm -f "$scratch/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset \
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
}

# Whether the display's listening abstract socket, if there is one, is the
# server's of the process id given.
holds_abstract_socket() {
  local pid=$1 number=$2 inode fd
  inode=$(awk -v name="@/tmp/.X11-unix/X$number" '$4 == "00010000" && $8 == name {print $7}' /proc/net/unix)
  [ -z "$inode" ] && return 0
  for fd in /proc/"$pid"/fd/*; do
    [ "$(readlink "$fd")" = "socket:[$inode]" ] && return 0
  done
  return 1
}

# Starts openbox on the display and waits until it manages windows: it names
# its theme on the root window once it has loaded it, late in its start, where
# the check window it puts up first comes before it takes windows in. Returns 1
# when it is not installed or does not come up. Its settings and cache go to
# the scratch folder, so that runs side by side do not share them.
start_openbox() {
  command -v openbox >/dev/null || return 1
  XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" \
    openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
  openbox_pid=$!
  for _ in $(seq 50); do
    if timeout 2 xprop -root _OB_THEME 2>/dev/null | grep -q '= "'; then
      return 0
    fi
    sleep 0.1
  done
  echo "note: openbox did not come up"
  sed 's/^/  openbox: /' "$scratch/openbox.log"
  return 1
}

# Starts the editor in its window in the current folder and sets $window to
# the window's id, once the editor waits for keys there. Standard error goes
# to $scratch/editor.err. The title is "roundedit" until the first prompt,
# then "roundedit - " and the rest. $editor_start_limit seconds (10 by
# default) for the window to come.
start_editor() {
  env -u ROUNDEDIT_VIDEO -u ROUNDEDIT_SCREEN -u ROUNDEDIT_LOG \
    "$binary" "$@" </dev/null >"$scratch/editor.out" 2>"$scratch/editor.err" &
  editor_pid=$!
  window=$(timeout "${editor_start_limit:-10}" xdotool search --sync --name '^roundedit( - |$)' 2>/dev/null |
    head -n1)
  if [ -z "$window" ]; then
    fail "no window titled roundedit appeared"
    return 1
  fi
  await_first_prompt
  await_managed
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
  return 0
}

# Waits (10 s at most) until the editor waits at its first prompt, the title
# then saying where it is: on a loaded machine under a window manager the
# window can be there well before the program reads keys.
await_first_prompt() {
  local title
  for _ in $(seq 100); do
    title=$(timeout 2 xdotool getwindowname "$window" 2>/dev/null)
    [[ $title == "roundedit - "* ]] && return 0
    sleep 0.1
  done
}

# Under a window manager, waits (10 s at most) until it has taken the
# window in (its frame announced): before that, a focus or a key can go
# astray, and a slow machine's openbox takes a while on its first window.
await_managed() {
  [ -n "$openbox_pid" ] || return 0
  for _ in $(seq 100); do
    timeout 2 xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && return 0
    sleep 0.1
  done
}

# Waits for the editor to end, up to the seconds given (10 by default);
# sets $status (124 when it did not).
await_exit() {
  status=124
  for _ in $(seq $((${1:-10} * 10))); do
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

# Sets $window_width and $window_height to the size of the window's inside.
# shellcheck disable=SC2034  # read by the tests
read_window_size() {
  local geometry
  geometry=$(timeout 5 xwininfo -id "$window" 2>/dev/null)
  window_width=$(awk '/^ *Width:/ {print $2}' <<<"$geometry")
  window_height=$(awk '/^ *Height:/ {print $2}' <<<"$geometry")
}

# Waits (10 s at most) until a window's title matches the extended regular
# expression: the editor's title follows what it has done, so this is the
# moment the keys sent before were taken. Returns 1 on the time-out.
await_title() {
  timeout 10 xdotool search --sync --name "$1" >/dev/null 2>&1
}

# Waits (10 s at most) until the window's inside is `width` pixels wide,
# with $window_width and $window_height read; returns 1 on the time-out.
await_window_width() {
  local width=$1
  for _ in $(seq 100); do
    read_window_size
    [ "$window_width" = "$width" ] && return 0
    sleep 0.1
  done
  return 1
}

# Takes a screenshot of the window's inside (without any frame that a window
# manager put around it) into the file named.
capture_window() {
  timeout 5 import -window "$window" "$1" 2>/dev/null
}

# Number of pixels in which two pictures differ; not a number when their
# sizes differ.
pixels_differing() {
  compare -metric AE "$1" "$2" null: 2>&1
}

# Polls screenshots of the window (5 s at most) until one equals the picture;
# the last screenshot stays in $scratch/shot.png.
window_shows() {
  local expected=$1 deadline=$((${EPOCHREALTIME//[.,]/} + 5000000))
  while :; do
    capture_window "$scratch/shot.png"
    [ "$(pixels_differing "$scratch/shot.png" "$expected")" = "0" ] && return 0
    [ "${EPOCHREALTIME//[.,]/}" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The picture a window of window_width x window_height shows for a screen
# (PBM) drawn at `scale` with its top left corner at (`left`, `top`), on
# black, into the file named.
picture_in_window() {
  convert -size "${window_width}x${window_height}" xc:black \
    \( "$1" -sample "$((100 * scale))%" \) -geometry "+$left+$top" -composite "$2"
}
