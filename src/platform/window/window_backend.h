// The real window: SDL2 video, keyboard and audio.
#pragma once

#include <memory>

#include "platform/console/backend.h"

namespace platform {

std::unique_ptr<Backend> make_window_backend();

}  // namespace platform
