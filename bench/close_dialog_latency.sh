#!/usr/bin/env bash
# Whole-process measurement under a virtual X server: the time from the close
# request (WM_DELETE_WINDOW sent to the editor's window) until the dialog
# about unsaved changes is shown, for a number of fresh editors (default 10),
# each with one tile placed. Prints every time and the median, in ms.
#
# Usage: bench/close_dialog_latency.sh build/roundedit build/work [RUNS]
# With ROUNDEDIT_BENCH_OPENBOX=1 the windows are managed by openbox.
set -u

here=$(dirname "$0")
# shellcheck source=../tests/support/xvfb.sh
source "$here/../tests/support/xvfb.sh"
require_tools Xvfb xdotool xwininfo cc
binary=$(realpath "$1")
pictures=$(realpath "$2")
runs=${3:-10}

start_xvfb 1280x1024
if [ "${ROUNDEDIT_BENCH_OPENBOX:-0}" = 1 ]; then start_openbox || exit 1; fi
probe="$scratch/x11_probe"
cc -O2 -o "$probe" "$here/../tests/support/x11_probe.c" -lX11 || exit 1
cp -r "$pictures/." "$scratch/"
cd "$scratch" || exit 1

times=()
for run in $(seq "$runs"); do
  start_editor || exit 1
  xdotool key --delay 30 2 Return 1 Return Right KP_0 KP_Enter 0 Return
  sleep 0.3  # the keys taken, the editor waiting at rest
  elapsed=$("$probe" close-and-time "$window" "Unsaved changes" 5000) || {
    echo "run $run: no dialog within 5 s"
    exit 1
  }
  times+=("$elapsed")
  echo "run $run: ${elapsed} ms"
  kill -9 "$editor_pid" && wait "$editor_pid" 2>/dev/null
  editor_pid=""
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{v[NR] = $1} END {
  print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "median of $runs: ${median} ms (goal: under 100 ms)"
