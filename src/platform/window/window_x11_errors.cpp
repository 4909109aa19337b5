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

#include <unistd.h>

#include <atomic>
#include <cerrno>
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
// pass through it: the program's last words keep the round first. The
// copy of the program that shows a dialog loses its connection too, and
// says nothing: the line is the program's.
int on_io_error(Display*) {
  if (!in_forked_child()) std::fputs("roundedit: lost the connection to the display\n", stderr);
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

namespace {

// The few Xlib calls of the watch, from the Xlib that SDL is linked with.
struct WatchCalls {
  Display* (*open)(const char*) = nullptr;
  int (*close)(Display*) = nullptr;
  int (*select_input)(Display*, Window, long) = nullptr;
  int (*get_attributes)(Display*, Window, XWindowAttributes*) = nullptr;
  int (*connection_number)(Display*) = nullptr;

  bool complete() const {
    return open && close && select_input && get_attributes && connection_number;
  }
};

template <typename Function>
void load(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
}

const WatchCalls& watch_calls() {
  static const WatchCalls calls = [] {
    WatchCalls loaded;
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return loaded;
    load(xlib, "XOpenDisplay", loaded.open);
    load(xlib, "XCloseDisplay", loaded.close);
    load(xlib, "XSelectInput", loaded.select_input);
    load(xlib, "XGetWindowAttributes", loaded.get_attributes);
    load(xlib, "XConnectionNumber", loaded.connection_number);
    return loaded;
  }();
  return calls;
}

}  // namespace

DestroyWatch::DestroyWatch() {
  const WatchCalls& calls = watch_calls();
  const Window window = watched_window.load();
  if (!calls.complete() || window == 0) return;
  Display* display = calls.open(nullptr);
  if (!display) return;
  display_ = display;
  calls.select_input(display, window, StructureNotifyMask);
  // A round trip: it sends the selection, and finds a window destroyed
  // before the selection took hold, which would send no event any more.
  XWindowAttributes attributes;
  destroyed_already_ = calls.get_attributes(display, window, &attributes) == 0;
  descriptor_ = calls.connection_number(display);
}

DestroyWatch::~DestroyWatch() {
  if (display_) watch_calls().close(static_cast<Display*>(display_));
}

bool read_destroy_notify(int descriptor, PacketReader& reader, bool& ended) {
  unsigned char bytes[512];
  const ssize_t got = ::read(descriptor, bytes, sizeof bytes);
  ended = got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN);
  bool destroyed = false;
  for (ssize_t at = 0; at < got; ++at) {
    reader.packet[reader.held++] = bytes[at];
    if (reader.held < sizeof reader.packet) continue;
    reader.held = 0;
    destroyed = destroyed || (reader.packet[0] & 0x7f) == DestroyNotify;  // the top bit: sent by a client
  }
  return destroyed;
}

}  // namespace platform::x11
