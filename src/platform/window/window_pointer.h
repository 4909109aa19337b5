// SDL's mouse events as the program's pointer events: a press of the main
// button at a picture pixel, the second press of a double click, and wheel
// notches. Everything else of the mouse is none of the program's business.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/console/pointer.h"

namespace platform {

// None for an event the program does not take, or a press on the letterbox.
std::optional<Pointer> pointer_input(const SDL_Event& event, SDL_Window* window);

}  // namespace platform
