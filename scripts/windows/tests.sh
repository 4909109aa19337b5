# shellcheck shell=bash
# The checks of scripts/windows.sh under wine (sourced by it, after wine and
# the virtual X server are up): roundtool's round trips, a window session,
# the console programs' words and the installer's whole round. Each compares
# with the Linux build ($native) and counts a failure with `fail`.

linux_editor=$native/roundedit
linux_tool=$native/tools/roundtool/roundtool

# A folder of the scratch folder with the picture files; sets `folder`.
pictures_folder() {
  folder=$scratch/$1
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$native"/work/{title,back.fnt,item.fnt} "$folder/"
}

# A round whose every cell holds something, the same on every run.
made_round() {
  awk 'BEGIN { for (i = 0; i < 931; i++) printf "%c", (i * 37 + int(i / 7)) % 16 }' >"$1"
}

# Runs one roundtool command in a folder of its own for each build, from the
# same files, and compares the status, what it printed and the files left.
# tool_case NAME ARGUMENT...
tool_case() {
  local name=$1 side
  shift
  for side in linux windows; do
    local dir=$scratch/tool/$name-$side
    rm -rf "$dir"
    mkdir -p "$dir"
    cp -r "$scratch/tool/inputs/." "$dir/"
    local status=0
    if [ "$side" = linux ]; then
      (cd "$dir" && "$linux_tool" "$@" >"../$name-$side.out" 2>"../$name-$side.err") || status=$?
    else
      (cd "$dir" && wine "$tool_exe" "$@" >"../$name-$side.out" 2>"../$name-$side.err") || status=$?
    fi
    echo "$status" >"$scratch/tool/$name-$side.status"
  done
  local what
  for what in status out err; do
    cmp -s "$scratch/tool/$name-linux.$what" "$scratch/tool/$name-windows.$what" ||
      fail "roundtool $name: its $what differs from Linux's: $(head -c 300 "$scratch/tool/$name-windows.$what")"
  done
  diff -r "$scratch/tool/$name-linux" "$scratch/tool/$name-windows" >/dev/null ||
    fail "roundtool $name: the files it wrote differ from Linux's"
}

roundtool_round_trips() {
  mkdir -p "$scratch/tool/inputs"
  made_round "$scratch/tool/inputs/round.1"
  cp "$native"/work/{title,back.fnt,item.fnt} "$scratch/tool/inputs/"
  local cases
  tool_case version --version
  tool_case show show round.1
  tool_case check check round.1
  tool_case render render round.1 -o round.png
  tool_case render-stream render round.1 -o -
  tool_case export-json export round.1 -o round.json
  tool_case mirror mirror round.1 -o mirrored.1
  tool_case shift shift --rows 1 --columns 2 round.1 -o shifted.1
  tool_case unpack pictures unpack -o png
  tool_case output-is-input mirror round.1 -o round.1 --force
  # Each round trip in one run of each build: export then import.
  (cd "$scratch/tool/inputs" && "$linux_tool" export round.1 -o round.json &&
    "$linux_tool" export round.1 -o round.tmx && "$linux_tool" pictures unpack -o png) >/dev/null
  tool_case import-json import round.json -o back.1
  tool_case import-tmx import round.tmx -o back-tmx.1
  tool_case diff diff round.1 back.1
  tool_case pack pictures pack png -o packed
  cmp -s "$scratch/tool/import-json-windows/back.1" "$scratch/tool/inputs/round.1" ||
    fail "roundtool: the round read back from its JSON is not the round"
  cmp -s "$scratch/tool/import-tmx-windows/back-tmx.1" "$scratch/tool/inputs/round.1" ||
    fail "roundtool: the round read back from its Tiled map is not the round"
  cases=$(find "$scratch/tool" -maxdepth 1 -name '*-windows.status' | wc -l)
  say "roundtool: $cases commands as on Linux"
}

# ---------------------------------------------------------------------------
# The window: the same keys typed into the Linux window and the Windows one
# (under wine, SDL's own Windows driver) must show the same pixels, save the
# same round and, ended from outside with the round unsaved (SIGTERM on
# Linux, the end of the session on Windows), keep the same recovery file.

# The golden screens' edits (tests/support/golden_cases.h) as xdotool
# keys; the save of the round as round.1; into the background editor; a
# change there, left unsaved, and back to the main menu.
readonly window_edits=(2 Return 1 Return 2 Right 0 6 Right Right Right Right 0 6 Right Right 0 1 Return
  6 Right 0 Return 2 Return 6 Right 0 1 Return 6 Right Right 0 1 Return 1 2 Return 3 0 0 Return 8)
readonly window_save=(Return 0 Return 1 Return 2 Return Return 0 Return)
readonly window_into_editor=(2 Return 1 Return)
readonly window_change=(Right Right Right 0 Return 0 Return)

type_keys() {
  timeout 20 xdotool key --delay 15 "$@"
}

# The key codes the headless mode reads for xdotool's keys.
headless_bytes() {
  local key format=""
  for key in "$@"; do
    case $key in
      Return) format+='\r' ;;
      Right) format+='\000M' ;;
      *) format+=$key ;;
    esac
  done
  printf '%b' "$format"
}

# The screen the Linux headless mode shows after the keys given, as the
# window shows it at its size (the largest whole scale that fits, centred,
# on black), into the file named.
expected_window() {
  local out=$1
  shift
  pictures_folder headless
  headless_bytes "$@" >"$scratch/headless.keys"
  (cd "$folder" && ROUNDEDIT_VIDEO=headless ROUNDEDIT_SCREEN="$scratch/headless.pbm" \
    "$linux_editor" <"$scratch/headless.keys" >/dev/null 2>&1)
  read_window_size
  scale=$((window_width / 640 < window_height / 400 ? window_width / 640 : window_height / 400))
  [ "$scale" -ge 1 ] || scale=1
  left=$(((window_width - 640 * scale) / 2))
  top=$(((window_height - 400 * scale) / 2))
  picture_in_window "$scratch/headless.pbm" "$out"
}

# Types the keys and waits until the window shows what the headless mode
# shows after every key typed so far ($typed); fails naming the step.
# step BUILD WHAT KEY...
step() {
  local build=$1 what=$2
  shift 2
  typed+=("$@")
  type_keys "$@"
  expected_window "$scratch/expected.png" "${typed[@]}"
  window_shows "$scratch/expected.png" ||
    fail "$build window: $what does not show what the headless mode shows ($(pixels_differing \
      "$scratch/shot.png" "$scratch/expected.png") pixels differ)"
}

# One build's session in $folder: BUILD is linux or windows.
window_run() {
  local build=$1 typed=()
  binary=$linux_editor
  if [ "$build" = windows ]; then
    binary=$scratch/roundedit-under-wine
    printf '#!/bin/sh\nexec wine %q "$@"\n' "$editor_exe" >"$binary"
    chmod +x "$binary"
  fi
  pictures_folder "window-$build"
  cd "$folder" || return 1
  # Wine's first window on a fresh machine waits for its font cache.
  if ! editor_start_limit=60 start_editor; then
    sed 's/^/  editor: /' "$scratch/editor.err"
    kill -9 "$editor_pid" 2>/dev/null
    editor_pid=""
    cd "$repo" || return 1
    return 1
  fi
  step "$build" "the edits" "${window_edits[@]}"
  cp "$scratch/shot.png" "$scratch/window-$build.png"
  step "$build" "the save" "${window_save[@]}"
  step "$build" "the background editor" "${window_into_editor[@]}"
  step "$build" "the change" "${window_change[@]}"
  # Ended from outside with the change unsaved: by SIGTERM on Linux, by the
  # end of the session (WM_QUERYENDSESSION, WM_ENDSESSION) on Windows.
  if [ "$build" = linux ]; then
    kill -TERM "$editor_pid"
  else
    wine wineboot --end-session >"$scratch/wineboot.log" 2>&1 &
  fi
  await_exit 20
  ended_with[$build]=$status
  say "$build window: ended from outside with status $status"
  cd "$repo" || return 1
}

# The Windows window first: wine's first window on a display where an SDL
# program of Linux has been takes ten seconds longer to come.
declare -A ended_with=()
window_session() {
  window_run windows
  window_run linux
  [ "${ended_with[windows]:-none}" = "${ended_with[linux]:-none}" ] ||
    fail "window: ended from outside, the Windows editor's status is ${ended_with[windows]:-none}," \
      "not ${ended_with[linux]:-none}"
  local differ
  differ=$(pixels_differing "$scratch/window-linux.png" "$scratch/window-windows.png")
  [ "$differ" = 0 ] || fail "window: $differ pixels differ between the Linux and the Windows window"
  say "window: the screenshots differ in ${differ} pixels"
  local file
  for file in round.1 round.1.recovered; do
    if ! [ -s "$scratch/window-linux/$file" ]; then
      fail "window: the Linux session left no $file"
    elif ! cmp -s "$scratch/window-linux/$file" "$scratch/window-windows/$file"; then
      fail "window: the Windows session's $file is not the Linux one's"
    fi
  done
}

# ---------------------------------------------------------------------------
# The console's end request in a headless run: Ctrl+C, while the round is
# unsaved, keeps it as SIGINT does on Linux. Wine gives a GUI program console
# events only on a console: the editor runs in wineconsole under a launcher
# (tests/windows/console_launcher.cpp) that passes the Ctrl+C wine makes of
# its SIGINT on to the editor. (Wine passes on no Ctrl+Break.)

# The edits, back to the main menu and a load of a missing file, whose beep
# in the log marks the moment every key was taken.
end_request_keys() {
  headless_bytes "${window_edits[@]}" Return 0 Return 1 Return 1 Return
  printf '\b%.0s' $(seq 20)
  printf 'missing.1\r0\r'
}

# Waits (60 s at most: wine's first console on a fresh machine waits for
# its font cache) until the file exists and holds the line.
await_line() {
  for _ in $(seq 600); do
    grep -qx "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# One run: BUILD is linux or windows.
end_request_run() {
  local build=$1
  pictures_folder "end-request-$build"
  cd "$folder" || return 1
  end_request_keys >keys
  if [ "$build" = linux ]; then
    mkfifo key-pipe
    ROUNDEDIT_VIDEO=headless ROUNDEDIT_LOG=log "$linux_editor" round.1 <key-pipe >out 2>err &
    local pid=$!
    exec 7>key-pipe
    cat keys >&7
    await_line log nosound || fail "linux: the keys were not taken"
    kill -INT "$pid"
    wait "$pid"
    echo $? >status
    exec 7>&-
    rm key-pipe
  else
    ROUNDEDIT_VIDEO=headless ROUNDEDIT_LOG=log wineconsole "$scratch/console_launcher.exe" keys out err \
      status "$editor_exe" round.1 >/dev/null 2>&1 &
    await_line log nosound || fail "windows: the keys were not taken"
    local launcher
    launcher=$(pgrep -f "^[^ ]*console_launcher.exe keys " | tail -n1)
    kill -INT "$launcher"
    for _ in $(seq 300); do
      [ -s status ] && break
      sleep 0.1
    done
  fi
  # The recovery's line names the run's folder, as each system does.
  local named=$folder/
  if [ "$build" = windows ]; then named="Z:${folder//\//\\}\\"; fi
  sed -i "s|${named//\\/\\\\}|FOLDER/|" err
  rm -f keys
  cd "$repo" || return 1
}

console_end_requests() {
  x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -static -municode \
    -o "$scratch/console_launcher.exe" "$repo/tests/windows/console_launcher.cpp" ||
    { fail "the console launcher does not build"; return; }
  end_request_run linux
  end_request_run windows
  local linux=$scratch/end-request-linux windows=$scratch/end-request-windows
  [ -s "$linux/missing.1.recovered" ] || fail "linux SIGINT: no recovery file"
  if diff -r "$linux" "$windows" >"$scratch/end-request.diff"; then
    say "console: Ctrl+C keeps the unsaved round as SIGINT does"
  else
    fail "Ctrl+C: the Windows run differs from Linux's SIGINT: $(head -c 600 "$scratch/end-request.diff")"
  fi
}

# ---------------------------------------------------------------------------
# What the programs print on a console: the editor (a GUI program that takes
# the console it was started from) and roundtool, the same words as on Linux.
console_programs() {
  local option
  # The data folder named as each names it: Z: is the Linux root.
  for option in --version --help; do
    cmp -s <("$linux_editor" "$option" 2>&1) \
      <(wine "$editor_exe" "$option" 2>&1 | sed -e '/share.roundedit/ { s/Z:\\/\//; s/\\/\//g }') ||
      fail "roundedit $option does not print what the Linux one prints"
  done
  say "console: roundedit --version and --help as on Linux"
}

# ---------------------------------------------------------------------------
# The installer, silent: what it installs, its shortcut and Uninstall entry,
# the installed editor at work, and the uninstaller leaving nothing behind.
installer_round_trip() {
  local install=$WINEPREFIX/drive_c/Program\ Files/roundedit
  local key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\roundedit'
  wine "$setup_file" /S >/dev/null 2>&1 || fail "installer: /S ended with status $?"
  local file
  for file in bin/roundedit.exe bin/roundtool.exe share/roundedit/title share/roundedit/back.fnt \
    share/roundedit/item.fnt share/roundedit/roundedit.ico README.txt uninstall.exe; do
    [ -f "$install/$file" ] || fail "installer: no $file in Program Files\\roundedit"
  done
  local shortcut
  shortcut=$(find "$WINEPREFIX/drive_c/users" -path '*Start Menu*' -name roundedit.lnk | head -n1)
  [ -n "$shortcut" ] || fail "installer: no Start menu shortcut"
  local documents=$WINEPREFIX/drive_c/users/$(whoami)/Documents/roundedit
  [ -d "$documents" ] || fail "installer: no Documents\\roundedit"
  wine reg query "$key" /v UninstallString >"$scratch/reg.txt" 2>&1 ||
    fail "installer: no Uninstall entry"
  # The installed editor, headless, started in the shortcut's folder: its
  # pictures come from the installation.
  local keys=$scratch/installed.keys screen_linux=$scratch/installed-linux.pbm
  headless_bytes "${window_into_editor[@]}" >"$keys"
  pictures_folder installed-linux
  (cd "$folder" && ROUNDEDIT_VIDEO=headless ROUNDEDIT_SCREEN="$screen_linux" "$linux_editor" <"$keys" >/dev/null 2>&1)
  (cd "$documents" && ROUNDEDIT_VIDEO=headless ROUNDEDIT_SCREEN='Z:'"${scratch//\//\\}"'\installed-windows.pbm' \
    wine "$install/bin/roundedit.exe" <"$keys" >/dev/null 2>"$scratch/installed.err")
  cmp -s "$screen_linux" "$scratch/installed-windows.pbm" ||
    fail "installer: the installed editor's screen is not the Linux one's ($(head -c 200 "$scratch/installed.err"))"
  wine "$install/uninstall.exe" /S >/dev/null 2>&1 || true
  # The uninstaller runs on from a copy of its own; its work is done once the
  # folder is gone.
  for _ in $(seq 100); do
    [ -e "$install" ] || break
    sleep 0.1
  done
  [ -e "$install" ] && fail "uninstaller: Program Files\\roundedit is still there: $(find "$install" | head -5)"
  [ -e "$shortcut" ] && fail "uninstaller: the shortcut is still there"
  wine reg query "$key" >/dev/null 2>&1 && fail "uninstaller: the Uninstall entry is still there"
  [ -d "$documents" ] || fail "uninstaller: Documents\\roundedit, the user's, is gone"
  say "installer: installed, ran and uninstalled silently"
}
