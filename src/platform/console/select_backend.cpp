#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#ifdef __EMSCRIPTEN__
#include "platform/browser/browser_backend.h"
#else
#include "platform/window/window_backend.h"
#endif

namespace platform {
namespace {

// The backend that shows the editor to a person: the page in the WebAssembly
// build, the window everywhere else.
std::unique_ptr<Backend> make_interactive_backend() {
#ifdef __EMSCRIPTEN__
  return make_browser_backend();
#else
  return make_window_backend();
#endif
}

}  // namespace

std::unique_ptr<Backend> make_backend_from_environment() {
  constexpr int kStandardInput = 0;
  const char* value = std::getenv("ROUNDEDIT_VIDEO");
  const std::string_view video = value ? value : "";
  if (video == "headless") return std::make_unique<HeadlessBackend>(kStandardInput);
  if (video.empty() || video == "window") return make_interactive_backend();
  throw ProgramExit{2, "roundedit: unknown ROUNDEDIT_VIDEO value \"" + std::string(video) +
                           "\" (use \"window\" or \"headless\")"};
}

}  // namespace platform
