// The native dialog of the real window: SDL's message box, a window of its
// own beside the editor's.
#pragma once

#include "platform/console/dialog.h"

struct SDL_Window;

namespace platform {

// Shows the dialog in front of `parent` and waits for a button.
DialogAnswer show_dialog(SDL_Window* parent, const Dialog& dialog);

}  // namespace platform
