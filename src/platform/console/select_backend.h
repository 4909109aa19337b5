// The backend the program starts with. Each backend folder defines its
// factory and the build links those it has: the headless one in every
// build, the interactive one from window/ natively and from browser/ in the
// browser build.
#pragma once

#include <memory>

#include "platform/console/backend.h"

namespace platform {

// Chooses the backend from ROUNDEDIT_VIDEO ("headless" or the window).
std::unique_ptr<Backend> make_backend_from_environment();

// Reads keys from a file descriptor.
std::unique_ptr<Backend> make_headless_backend(int key_fd);
// Shows the editor to a person: the window, or the page.
std::unique_ptr<Backend> make_interactive_backend();

}  // namespace platform
