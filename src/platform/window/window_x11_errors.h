// The editor's own Xlib error handlers, so that X errors about a window that
// is gone end the program as a closed window, never with status 1.
#pragma once

#include <SDL.h>

namespace platform::x11 {

// Before SDL starts: SDL puts back, and keeps calling, the handlers it found.
void install_handlers();
// The window whose destruction by another client counts as closed.
void watch(SDL_Window* window);
void unwatch();

// While a modal dialog keeps the program's own connection unread, a
// second connection of its own tells when the watched window is
// destroyed. Made by the thread that shows the dialog, before the dialog
// forks its process (Xlib is not safe to enter while another thread
// forks); after that only its descriptor is read, raw, by the thread that
// watches (read_destroy_notify), until the dialog is over.
class DestroyWatch {
 public:
  DestroyWatch();
  ~DestroyWatch();
  DestroyWatch(const DestroyWatch&) = delete;
  DestroyWatch& operator=(const DestroyWatch&) = delete;

  // The connection's descriptor; -1 when there is nothing to watch (no
  // X11 window, or no connection).
  int descriptor() const { return descriptor_; }
  // Whether the window was gone before the watch began.
  bool destroyed_already() const { return destroyed_already_; }

 private:
  void* display_ = nullptr;
  int descriptor_ = -1;
  bool destroyed_already_ = false;
};

// What a watch's descriptor has delivered so far: the X protocol sends
// events in packets of 32 bytes.
struct PacketReader {
  unsigned char packet[32] = {};
  unsigned held = 0;
};
// Reads what is waiting on `descriptor`; true when a DestroyNotify came
// (the only window watched is the program's). False also when the
// connection ended: `ended` tells that.
bool read_destroy_notify(int descriptor, PacketReader& reader, bool& ended);

}  // namespace platform::x11
