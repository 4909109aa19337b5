# shellcheck shell=bash
# Shared by the window tests that compare gestures with keys (sourced after
# support/xvfb.sh, not run): where the menu answers, cells and slots stand,
# the pointer moved and clicked at the window's scale and letterbox, and
# `step`, which makes a gesture and then expects the window to show the
# headless screen of the keys it stands for. The test sets `binary`,
# `pictures` and `window`, and `scale`, `left` and `top` when the picture is
# not at scale 2 in the window's corner.

readonly main_menu="1.file 2.edit 0.quit"
readonly file_menu="1.load background 2.save background 0.quit"
readonly edit_menu="1.background 2.item 0.quit"
readonly quit_question="Are you sure? 0.Yes 1.No"
# SDL counts two presses within half a second as a double click; separate
# clicks wait longer than that.
readonly kApart_s=0.6

# ---------------------------------------------------------------------------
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
# Keys of the main rows (digits, Return) for the questions.
type_keys() { timeout 20 xdotool key --delay 15 "$@"; }

# ---------------------------------------------------------------------------
# The headless screen for keys so far, at the window's scale.

keys_so_far=""
headless_run() {  # the key script in printf %b form; sets `status`, `headless_folder`
  headless_folder=$(mktemp -d "$scratch/headless-XXXXXX")
  cp -r "$pictures/." "$headless_folder/"
  (cd "$headless_folder" && printf '%b' "$1" |
    ROUNDEDIT_VIDEO=headless ROUNDEDIT_SCREEN="$headless_folder/screen.pbm" timeout 10 "$binary" \
      >/dev/null 2>&1)
  status=$?
}

# A gesture (the command words after the first two arguments) and the keys
# it stands for; then the window must show their headless screen.
step() {
  local what=$1 keys=$2
  shift 2
  "$@"
  keys_so_far+=$keys
  headless_run "$keys_so_far"
  read_window_size
  picture_in_window "$headless_folder/screen.pbm" "$scratch/expected.png"
  if ! window_shows "$scratch/expected.png"; then
    fail "$what: the window differs from the headless screen of its keys in" \
      "$(pixels_differing "$scratch/shot.png" "$scratch/expected.png") pixels"
    cp "$scratch/shot.png" "$scratch/failed-$failures.png"
  fi
}

# Polls the window's title (5 s at most).
expect_title() {
  local title=""
  for _ in $(seq 50); do
    title=$(timeout 5 xdotool getwindowname "$window" 2>/dev/null)
    [ "$title" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the title is \"$title\", not \"$1\""
}

