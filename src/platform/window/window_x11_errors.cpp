// Xlib's default error handlers end the process with status 1, which for this
// program means a missing picture file. Errors of requests that SDL made on a
// window that is already gone are harmless: SDL sends wake-up messages to its
// window on a second connection, and one that the server gets after the
// window was destroyed fails when SDL closes that connection, after it has
// put back the handler it found at start. So the editor's handlers are put in
// place before SDL starts, and SDL keeps calling them.
#include "platform/window/window_x11_errors.h"

#include <SDL_syswm.h>

#include "platform/console/end_requests.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform::x11 {
namespace {

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);

std::atomic<unsigned long> watched_window{0};

// A window destroyed by another client (`xdotool windowclose`, a task
// manager) counts as closed by the user.
int on_error(Display*, XErrorEvent* error) {
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (gone && error->resourceid == watched_window.load()) {
    watched_window.store(0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  return 0;
}

// The connection is lost when the client is killed or the server ends.
// Xlib ends the process when this handler returns, and no exception may
// pass through it: the program's last words keep the round first.
int on_io_error(Display*) {
  std::fputs("roundedit: lost the connection to the display\n", stderr);
  end_at_once(EndCause::kDisplayLost, 2);
}

}  // namespace

// The functions come from the Xlib that SDL is linked with.
void install_handlers() {
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return;
  auto set_error = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(xlib, "XSetErrorHandler"));
  auto set_io_error =
      reinterpret_cast<SetIOErrorHandler>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
  if (set_error) set_error(&on_error);
  if (set_io_error) set_io_error(&on_io_error);
  SDL_UnloadObject(xlib);  // the library stays loaded for SDL
}

void watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    watched_window.store(info.info.x11.window);
  }
}

void unwatch() { watched_window.store(0); }

}  // namespace platform::x11
