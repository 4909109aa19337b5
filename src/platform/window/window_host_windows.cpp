// The window on Windows: SDL's own driver, message boxes without a process
// of their own, no X11 whose errors or second connection would matter, and
// the session's end told to the window procedure.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/console/end_requests.h"
#include "platform/window/window_host.h"
#include "platform/window/window_x11_errors.h"

namespace platform::window_host {

std::string video_drivers() { return "windows"; }

void prepare_dialogs() {}

void watch_session(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS) {
    watch_session_end(info.info.win.window);
  }
}

}  // namespace platform::window_host

namespace platform::x11 {

void install_handlers() {}
void watch(SDL_Window*) {}
void unwatch() {}

DestroyWatch::DestroyWatch() = default;
DestroyWatch::~DestroyWatch() = default;

bool read_destroy_notify(int, PacketReader&, bool& ended) {
  ended = true;
  return false;
}

}  // namespace platform::x11
