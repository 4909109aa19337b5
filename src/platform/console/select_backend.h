// The backend the program starts with. Each backend folder defines its
// factory and the build links those it has: the headless one in every
// build, the interactive one from window/ natively and from browser/ in the
// browser build.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/console/backend.h"

namespace platform {

// Chooses the backend from ROUNDEDIT_VIDEO ("headless" or the window).
std::unique_ptr<Backend> make_backend_from_environment();
// The same choice, with the inputs taken from a recording's (the bytes
// after its start text): the headless mode reads them as its key script,
// the window plays them at their pace.
std::unique_ptr<Backend> make_replay_backend_from_environment(std::vector<std::uint8_t> inputs);

// Reads keys from a file descriptor, or from a fixed script.
std::unique_ptr<Backend> make_headless_backend(int key_fd);
std::unique_ptr<Backend> make_headless_backend(std::span<const std::uint8_t> script);
// Shows the editor to a person: the window, or the page.
std::unique_ptr<Backend> make_interactive_backend();

}  // namespace platform
