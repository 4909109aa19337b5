// The window on POSIX: X11 beneath SDL.
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <mutex>

#include "platform/console/end_requests.h"
#include "platform/window/window_host.h"

namespace platform::window_host {
namespace {

// SDL shows an X11 message box in a child process that it forks, a copy of
// the editor that would keep its signal handlers, its last words and its
// share of the signal pipe. The copy gives them up, and dies with the
// program: an editor ended by a signal while the dialog waits leaves no
// dialog behind.
pid_t dialog_parent = 0;

void on_fork_in_child() {
  disown_end_requests_in_child();
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != dialog_parent) ::_exit(1);  // the program ended meanwhile
}

}  // namespace

void prepare_dialogs() {
  static std::once_flag once;
  std::call_once(once, [] {
    dialog_parent = ::getpid();
    ::pthread_atfork(nullptr, nullptr, on_fork_in_child);
  });
}

// Wayland is tried only where a compositor is announced: libwayland
// complains on standard error otherwise.
std::string video_drivers() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (wayland && *wayland) ? "x11,wayland,KMSDRM" : "x11,KMSDRM";
}

// X11 has no word for it: the session's end comes as a signal.
void watch_session(SDL_Window*) {}

}  // namespace platform::window_host
