// The browser page: the screen drawn on a <canvas>, keys from the page's
// keyboard events, the tone played with WebAudio. Built only by emscripten.
#pragma once

#include <memory>

#include "platform/console/backend.h"

namespace platform {

std::unique_ptr<Backend> make_browser_backend();

}  // namespace platform
