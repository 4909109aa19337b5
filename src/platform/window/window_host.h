// What the window needs of the host beneath SDL: X11 on POSIX
// (window_host.cpp, beside window_x11_errors.cpp), Windows' own windows
// (window_host_windows.cpp).
#pragma once

#include <SDL.h>

#include <string>

namespace platform::window_host {

// The drivers that show a window to a person. Left to itself, SDL falls
// back to its offscreen driver when there is no display, and the editor
// would wait for keys that never come. A user's SDL_VIDEODRIVER still has
// the last word.
std::string video_drivers();

// Readies the host for SDL's message boxes, before the first is shown.
void prepare_dialogs();

// Lets the end of the user's session (log-off, shut-down) reach the program
// as an end request where the host tells it to the window.
void watch_session(SDL_Window* window);

}  // namespace platform::window_host
