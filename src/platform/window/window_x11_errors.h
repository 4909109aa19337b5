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

}  // namespace platform::x11
