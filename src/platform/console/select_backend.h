// The backend the program starts with. Natively (select_backend.cpp) the
// headless one or the window, as ROUNDEDIT_VIDEO says, and a recording's
// replay in either; the browser build has the page alone
// (browser/browser_backend_choice.cpp), and the headless backend and the
// replay are not in it. Each backend folder defines its factory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/console/backend.h"

namespace platform {

// Chooses the backend from ROUNDEDIT_VIDEO ("headless" or the window); in
// the browser, the page.
std::unique_ptr<Backend> make_backend_from_environment();
// Natively, the same choice with the inputs taken from a recording's (the
// bytes after its start text): the headless mode reads them as its key
// script, the window plays them at their pace.
std::unique_ptr<Backend> make_replay_backend_from_environment(std::vector<std::uint8_t> inputs);

// Natively, reads keys from a file descriptor, or from a fixed script.
std::unique_ptr<Backend> make_headless_backend(int key_fd);
std::unique_ptr<Backend> make_headless_backend(std::vector<std::uint8_t> script);
// Shows the editor to a person: the window, or the page.
std::unique_ptr<Backend> make_interactive_backend();

}  // namespace platform
