// The page is the browser build's one backend: there is no headless mode to
// choose, whatever ROUNDEDIT_VIDEO says.
#include "platform/console/select_backend.h"

namespace platform {

std::unique_ptr<Backend> make_backend_from_environment() { return make_interactive_backend(); }

}  // namespace platform
