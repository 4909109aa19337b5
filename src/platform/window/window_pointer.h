// SDL's mouse events as the program's pointer events: a press of the main
// button at a picture pixel, the second press of a double click, the
// pointer's moves while that button is held and its release, and wheel
// notches, each with the Shift key's state. Everything else of the mouse
// is none of the program's business.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/console/pointer.h"

namespace platform {

// None for an event the program does not take, or a press on the letterbox.
// `shift`: whether a Shift key is held, as the key events before this one
// left it.
std::optional<Pointer> pointer_input(const SDL_Event& event, SDL_Window* window, bool shift);

}  // namespace platform
