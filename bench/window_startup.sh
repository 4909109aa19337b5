#!/usr/bin/env bash
# Whole-process figures of the real window under a virtual X server, side by
# side with a bare SDL program that opens a window of the same size with the
# same hints and shows one picture:
#  - exec to first frame: the time from exec until the first picture has
#    reached the X server (the first window-surface update returned, after
#    which SDL has synced with the server), median of N runs; peak RSS then.
#  - CPU at rest: the editor's user and system time over a few seconds of
#    waiting at the main menu, and again while the pointer moves over it.
# Arguments: the roundedit binary, the work folder with the picture files,
# optionally a second roundedit binary ("other") to measure beside it, and
# N (21). With ROUND=NAME in the environment the editor (and "other") start
# with a round of that name on the command line, a 931-byte file made here.
set -u

# shellcheck source=../tests/support/xvfb.sh
source "$(dirname "$0")/../tests/support/xvfb.sh"
require_tools Xvfb xdotool cc pkg-config
binary=$(realpath "$1")
pictures=$(realpath "$2")
other=${3:+$(realpath "$3")}
runs=${4:-21}
start_xvfb 1600x1200

# The first picture: stamp the time and end at once.
cat >"$scratch/first_frame.c" <<'C'
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
static void stamp_and_end(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  FILE* out = fopen(getenv("FIRST_FRAME_STAMP"), "w");
  if (out) { fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec); fclose(out); }
  _exit(0);
}
int SDL_UpdateWindowSurface(SDL_Window* w) {
  int (*real)(SDL_Window*) = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  real(w);
  stamp_and_end();
  return 0;
}
int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* r, int n) {
  int (*real)(SDL_Window*, const SDL_Rect*, int) =
      (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  real(w, r, n);
  stamp_and_end();
  return 0;
}
C
# Starts a program with the stamp set, prints exec-to-stamp in ms and the
# child's peak RSS in KiB.
cat >"$scratch/launch.c" <<'C'
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
int main(int argc, char** argv) {
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child = fork();
  if (child == 0) { execv(argv[1], argv + 1); _exit(127); }
  int status; struct rusage usage;
  wait4(child, &status, 0, &usage);
  FILE* in = fopen(getenv("FIRST_FRAME_STAMP"), "r");
  long long stamp = 0;
  if (!in || fscanf(in, "%lld", &stamp) != 1) return 1;
  fclose(in);
  long long begun = (long long)start.tv_sec * 1000000000LL + start.tv_nsec;
  printf("%.2f %ld\n", (stamp - begun) / 1e6, usage.ru_maxrss);
  return 0;
}
C
# The bare program: the editor's hints, a window of the editor's opening
# size, one white picture.
cat >"$scratch/bare.c" <<'C'
#include <SDL.h>
int main(void) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
  SDL_Window* window = SDL_CreateWindow("bare", 160, 200, 1280, 800, SDL_WINDOW_RESIZABLE);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 255, 255, 255));
  SDL_UpdateWindowSurface(window);
  SDL_Delay(10000);
  return 0;
}
C
# shellcheck disable=SC2046
cc -O2 -shared -fPIC -o "$scratch/first_frame.so" "$scratch/first_frame.c" $(pkg-config --cflags sdl2) -ldl &&
  cc -O2 -o "$scratch/launch" "$scratch/launch.c" &&
  cc -O2 -o "$scratch/bare" "$scratch/bare.c" $(pkg-config --cflags --libs sdl2) ||
  { echo "FAIL: cannot build the measuring programs"; exit 1; }

mkdir "$scratch/work"
cp -r "$pictures/." "$scratch/work/"
cd "$scratch/work" || exit 1
round_argument=()
if [ -n "${ROUND:-}" ]; then
  head -c 931 /dev/urandom >"$ROUND"
  round_argument=("$ROUND")
fi

# One start of a program, appended to its list of times.
start_once() {
  local name=$1
  shift
  env -u ROUNDEDIT_VIDEO FIRST_FRAME_STAMP="$scratch/stamp" LD_PRELOAD="$scratch/first_frame.so" \
    "$scratch/launch" "$@" </dev/null 2>/dev/null >>"$scratch/$name.times"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
report() {
  local name=$1 ms rss
  ms=$(cut -d' ' -f1 "$scratch/$name.times" | median)
  rss=$(cut -d' ' -f2 "$scratch/$name.times" | median)
  printf '%-20s first frame %7s ms (median of %s)   peak RSS %6s KiB\n' "$name" "$ms" "$runs" "$rss"
}

# The programs take turns, so that a busy machine slows them alike.
for _ in $(seq "$runs"); do
  start_once bare "$scratch/bare"
  start_once roundedit "$binary" "${round_argument[@]}"
  [ -n "$other" ] && start_once other "$other" "${round_argument[@]}"
done
report bare
report roundedit
[ -n "$other" ] && report other

# CPU at rest: clock ticks of user and system time over 3 s at the menu.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$editor_pid/stat"; }
rest() {
  local what=$1 before after
  before=$(cpu_ticks)
  "${@:2}"
  after=$(cpu_ticks)
  echo "CPU at rest, $what: $((after - before)) ticks of $(getconf CLK_TCK) a second in 3 s"
}
wiggle() {
  for i in $(seq 30); do
    timeout 5 xdotool mousemove --window "$window" $((100 + 20 * i)) $((100 + 10 * i))
    sleep 0.1
  done
}
for program in "$binary" ${other:+"$other"}; do
  binary=$program
  if start_editor; then
    sleep 1
    echo "$program:"
    rest "waiting" sleep 3
    rest "the pointer moving over the window" wiggle
    kill "$editor_pid"
    wait "$editor_pid" 2>/dev/null
    editor_pid=""
  fi
done
