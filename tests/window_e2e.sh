#!/usr/bin/env bash
# The real window driven by real key events, against the headless mode: under
# a virtual X server xdotool types a whole editing session (both editors, the
# tiles and items placed with the keypad, their questions answered, the round
# saved and the program quit with the menu keys), once with the host's Num
# Lock on and once with it off. The saved round must equal byte for byte the
# one that the same key codes give in the headless mode, and the window must
# show the headless screen at scale 2, the size it opens at on its 1600 x 1200
# screen; resized (scale 1 included) and in full screen it must show the same
# picture, every screen pixel a whole square, on black.
#
# Arguments: the roundedit binary, the work folder with the picture files.
# Exit 77 (skipped) when Xvfb, xdotool or another tool it needs is missing.
# ROUNDEDIT_KEEP_SHOTS=DIR keeps the screenshots and the expected pictures.
set -u

# shellcheck source=support/xvfb.sh
source "$(dirname "$0")/support/xvfb.sh"
require_tools Xvfb xdotool xwininfo xset xmodmap import compare convert
binary=$(realpath "$1")
pictures=$(realpath "$2")

# Larger than twice the picture, so that a window manager's frame around a
# 1280 x 800 window still fits, and full screen shows a letterbox all round.
readonly kScreenWidth=1600 kScreenHeight=1200
start_xvfb "${kScreenWidth}x${kScreenHeight}"
if start_openbox; then
  have_window_manager=1
else
  have_window_manager=0
  echo "note: no window manager (openbox), full screen and Alt+F4 are not checked"
fi

# ---------------------------------------------------------------------------
# The session, one key a word: 0-9 and "." are keypad keys, Enter the
# keypad's Enter; m0-m9 the digits of the main rows, Return the main Enter;
# Left and Right the arrow keys, BackSpace.
readonly session_to_save_prompt=(
  # Edit menu, background editor: cursor at row 0, column 0, slot 0.
  m2 Return m1 Return
  Right 0                                 # a road (slot 1) at row 0, column 0
  6 0                                     # and at column 1
  6 Right Right Right Right Right Right 0 1 Enter  # a bridge (slot 7) moving right
  2 Left Left 0                           # a ladder (slot 5) at row 1, column 2
  6 Right Right Right 0                   # a wall (slot 8) at row 1, column 3
  4 4 4 4 4                               # to row 1, column 17, through the wrap
  8 8 Right 0                             # a road (slot 9) at row 6, column 17
  6 .                                     # column 18 deleted
  Left Left Left Left Left Left Left Left Left Left Left Left 0  # slot 11: refused
  Enter
  # Item editor: cursor at row 1, column 0, slot 0.
  m2 Return
  Right 0 1 Enter                         # the hero, first move right
  6 Right Right 0 0 Enter 1 2 Enter 3 0 0 Enter  # MIRA: left, speed 12, energy 300
  2 Left Left Left Left 0 5 Enter 3 Enter  # a BOX (slot 13): 5 of effect 3
  6 Left Left 0 2 9 Enter 7 Enter         # a FIRE (slot 11): energy 29, time 7
  4                                       # back onto the box: its cell display
  8 8 .                                   # row 6, column 1 deleted
  Enter
  # Back to the main menu, then the file menu's save, which offers "round.1".
  m0 Return m1 Return m2 Return
)
readonly session_after_save_prompt=(
  Return                                  # saved as "round.1"
  m0 Return m0 Return m0 Return           # main menu, quit question, yes
)

# The keypad's keys: the code the editor reads, the keysym the key sends with
# the host's Num Lock on, and the one it sends with Num Lock off.
readonly keypad=(
  "0 KP_0 KP_Insert" "1 KP_1 KP_End" "2 KP_2 KP_Down" "3 KP_3 KP_Next"
  "4 KP_4 KP_Left" "5 KP_5 KP_Begin" "6 KP_6 KP_Right" "7 KP_7 KP_Home"
  "8 KP_8 KP_Up" "9 KP_9 KP_Prior" ". KP_Decimal KP_Delete" "Enter KP_Enter KP_Enter"
)

# Writes the key codes of a session as the headless mode reads them.
headless_keys() {
  local key format=""
  for key in "$@"; do
    case $key in
      Enter | Return) format+='\r' ;;
      BackSpace) format+='\b' ;;
      Left) format+='\000K' ;;
      Right) format+='\000M' ;;
      m?) format+=${key#m} ;;
      *) format+=$key ;;
    esac
  done
  printf '%b' "$format"
}

# A keypad keysym on its key's second level makes xdotool press Num_Lock
# around the key, which flips the host's Num Lock at every key. So the keypad
# keys go by their keycodes, as the keyboard sends them, and the X server's
# Num Lock makes each the keysym of the one state or the other (KP_0 or
# KP_Insert). A keypad key has the keysym for Num Lock off on its first level
# and the one for Num Lock on (or none, Enter) on its second: KP_Decimal also
# sits alone on the first level of the keypad's comma key.
declare -A keypad_keycode=()
find_keypad_keycodes() {
  local keymap entry code on off
  keymap=$(timeout 5 xmodmap -pke)
  for entry in "${keypad[@]}"; do
    read -r code on off <<<"$entry"
    keypad_keycode[$code]=$(awk -v on="$on" -v off="$off" \
      '$1 == "keycode" && $4 == off && ($5 == on || $5 == "NoSymbol") {print $2; exit}' \
      <<<"$keymap")
    if [ -z "${keypad_keycode[$code]}" ]; then
      echo "FAIL: the X server's keymap has no keypad key for $on and $off"
      exit 1
    fi
  done
}
find_keypad_keycodes

# Sets `keys` to xdotool's key arguments for a session.
window_keys() {
  local key
  keys=()
  for key in "$@"; do
    case $key in
      Return | Left | Right | BackSpace) keys+=("$key") ;;
      m?) keys+=("${key#m}") ;;
      *) keys+=("${keypad_keycode[$key]}") ;;
    esac
  done
}

type_keys() {
  timeout 20 xdotool key --delay 15 "$@"
}

host_numlock() {
  timeout 5 xset q | grep -o 'Num Lock: *[a-z]*' | awk '{print $3}'
}

set_host_numlock() {
  [ "$(host_numlock)" = "$1" ] || timeout 5 xdotool key Num_Lock
  [ "$(host_numlock)" = "$1" ] || fail "the host's Num Lock cannot be turned $1"
}

# A fresh folder with the picture files; sets `folder`.
new_folder() {
  folder="$scratch/$1"
  mkdir "$folder"
  cp -r "$pictures/." "$folder/"
}

# ---------------------------------------------------------------------------
# Pictures at any window size

# The picture the window should show at its size: the screen at the largest
# whole scale that fits, centred, on black. Also sets `scale`, `left`, `top`.
scaled_picture() {
  local screen=$1 out=$2
  scale=$((window_width / 640 < window_height / 400 ? window_width / 640 : window_height / 400))
  [ "$scale" -ge 1 ] || scale=1
  left=$(((window_width - 640 * scale) / 2))
  top=$(((window_height - 400 * scale) / 2))
  picture_in_window "$screen" "$out"
}

# Waits (5 s at most) until the window has the size given.
await_window_size() {
  for _ in $(seq 50); do
    read_window_size
    [ "$window_width" = "$1" ] && [ "$window_height" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# The window at its present size shows the screen crisp and whole on black.
# On a mismatch, tells whether the picture itself (one window pixel at the
# centre of each screen pixel) or the rest (crispness, letterbox) is wrong.
check_scaled() {
  local what=$1 screen=$2 name=$3 sampled
  read_window_size
  scaled_picture "$screen" "$scratch/$name-expected.png"
  if window_shows "$scratch/$name-expected.png"; then
    cp "$scratch/shot.png" "$scratch/$name.png"
    return
  fi
  sampled=$(convert "$scratch/shot.png" -crop "$((640 * scale))x$((400 * scale))+$left+$top" +repage \
    -sample 640x400 png:- | compare -metric AE - "$screen" null: 2>&1)
  if [ "$sampled" = 0 ]; then
    fail "$what (${window_width}x$window_height, scale $scale): the centre of each screen pixel" \
      "is right, but the letterbox is not black or a screen pixel is not a whole square"
  else
    fail "$what (${window_width}x$window_height, scale $scale): $sampled of the 640x400 centre" \
      "pixels (one window pixel in each screen pixel) differ from the headless screen"
  fi
}

# ---------------------------------------------------------------------------
# The headless mode gives the expected round and screen.

# Runs the headless mode in $folder on the keys given; sets `status`.
run_headless() {
  (cd "$folder" && headless_keys "$@" |
    ROUNDEDIT_VIDEO=headless timeout 10 "$binary" >/dev/null 2>"$scratch/headless.err")
  status=$?
}

# The screen after the keys given, into the file named.
headless_screen() {
  local screen=$1
  shift
  ROUNDEDIT_SCREEN="$screen" run_headless "$@"
  if [ "$status" -ne 3 ] || ! [ -s "$screen" ]; then
    echo "FAIL: the headless session up to ${screen##*/} ended with status $status, not 3"
    cat "$scratch/headless.err"
    exit 1
  fi
}

new_folder headless
headless_screen "$scratch/save-prompt.pbm" "${session_to_save_prompt[@]}"
# The last character of the name offered taken away: a change of a few
# screen pixels, which the window redraws on its own.
headless_screen "$scratch/name-cut.pbm" "${session_to_save_prompt[@]}" BackSpace
run_headless "${session_to_save_prompt[@]}" "${session_after_save_prompt[@]}"
expected_round="$folder/round.1"
if [ "$status" -ne 0 ] || [ "$(wc -c <"$expected_round")" -ne 931 ]; then
  echo "FAIL: the headless session ended with status $status, without a round.1 of 931 bytes"
  cat "$scratch/headless.err"
  exit 1
fi

# The session placed what it says: some cells of the round, as their seven
# bytes back, backmove, enuge, item, itemmove, speed, amount.
readonly placed_cells=(
  "0 0 1 0 0 0 0 0 0"   # road
  "0 2 7 1 0 0 0 0 0"   # bridge, first move right
  "1 2 5 0 0 0 0 0 0"   # ladder
  "1 3 8 0 0 0 0 0 0"   # wall
  "6 17 9 0 0 0 0 0 0"  # road
  "1 0 0 0 0 1 1 0 0"   # the hero moving right
  "1 1 0 0 44 3 0 12 0" # MIRA: energy 300 kept as 44
  "2 1 0 0 3 13 0 0 5"  # BOX
  "2 2 0 0 29 11 0 0 7" # FIRE
)
for cell in "${placed_cells[@]}"; do
  read -r row column bytes <<<"$cell"
  found=$(od -An -tu1 -j $(((row * 19 + column) * 7)) -N 7 "$expected_round" | xargs)
  [ "$found" = "$bytes" ] || fail "headless: cell ($row, $column) holds $found, not $bytes"
done

# ---------------------------------------------------------------------------
# The same session in the window, with the host's Num Lock on and off.

# Runs the session with the host's Num Lock as given; at the save prompt,
# before the last keys, runs the commands given as further arguments.
window_session() {
  local numlock=$1
  shift
  set_host_numlock "$numlock"
  new_folder "numlock-$numlock"
  cd "$folder" || exit 1
  if start_editor; then
    window_keys "${session_to_save_prompt[@]}"
    type_keys "${keys[@]}"
    # Scale 2 is the largest that fits the screen with a frame around it.
    read_window_size
    if [ "${window_width}x$window_height" != 1280x800 ]; then
      fail "Num Lock $numlock: the window opened at ${window_width}x$window_height, not 1280x800"
    else
      check_scaled "Num Lock $numlock: at the save prompt" "$scratch/save-prompt.pbm" \
        "numlock-$numlock-scale-2"
    fi
    "$@"
    window_keys "${session_after_save_prompt[@]}"
    type_keys "${keys[@]}"
    expect_exit_0 "Num Lock $numlock: quit with the menu keys"
    if ! cmp -s "$folder/round.1" "$expected_round"; then
      fail "Num Lock $numlock: the saved round.1 differs from the headless one" \
        "($(cmp "$folder/round.1" "$expected_round" 2>&1 | head -n1))"
    fi
  fi
  [ "$(host_numlock)" = "$numlock" ] || fail "Num Lock $numlock: the host's Num Lock was changed"
  cd "$scratch" || exit 1
}

# At the window's present size: the save prompt drawn whole, then the
# window's own redraw of the few pixels that Backspace changes; the character
# is typed again afterwards.
check_at_size() {
  local what=$1 name=$2
  check_scaled "$what" "$scratch/save-prompt.pbm" "$name"
  type_keys BackSpace
  check_scaled "$what, after Backspace" "$scratch/name-cut.pbm" "$name-name-cut"
  type_keys 1
}

# Resized by another client, and full screen by F11 under a window manager.
resize_and_full_screen() {
  local size width height
  # A screenshot holds only what lies on the screen.
  timeout 5 xdotool windowmove --sync "$window" 0 0
  for size in 640x400 1280x800 1000x900; do
    IFS=x read -r width height <<<"$size"
    timeout 5 xdotool windowsize "$window" "$width" "$height"
    if await_window_size "$width" "$height"; then
      check_at_size "resized" "size-$size"
    else
      fail "the window did not take the size $size (it is ${window_width}x$window_height)"
    fi
  done
  [ "$have_window_manager" = 1 ] || return
  type_keys F11
  if await_window_size "$kScreenWidth" "$kScreenHeight"; then
    check_at_size "full screen" full-screen
  else
    fail "F11 did not make the window full screen (it is ${window_width}x$window_height)"
  fi
  type_keys F11
  if await_window_size 1000 900; then
    check_scaled "back from full screen" "$scratch/save-prompt.pbm" size-1000x900-again
  else
    fail "F11 again did not give back the window (it is ${window_width}x$window_height)"
  fi
}

window_session on resize_and_full_screen
window_session off

# A window manager's close (Alt+F4) in full screen ends the program as the
# confirmed quit does.
if [ "$have_window_manager" = 1 ]; then
  new_folder close
  cd "$folder" || exit 1
  if start_editor; then
    type_keys F11
    await_window_size "$kScreenWidth" "$kScreenHeight" || fail "F11 did not make the window full screen"
    type_keys alt+F4
    expect_exit_0 "closed by the window manager (Alt+F4) in full screen"
  fi
  cd "$scratch" || exit 1
fi

if [ -n "${ROUNDEDIT_KEEP_SHOTS:-}" ]; then
  mkdir -p "$ROUNDEDIT_KEEP_SHOTS" && cp "$scratch"/*.png "$scratch"/*.pbm "$ROUNDEDIT_KEEP_SHOTS/"
fi
[ "$failures" -eq 0 ] && echo "window end-to-end test passed"
[ "$failures" -eq 0 ]
