#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console/session_recording.h"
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

// Whether ROUNDEDIT_VIDEO asks for the headless mode (or else the window).
bool headless_chosen() {
  const char* value = std::getenv("ROUNDEDIT_VIDEO");
  const std::string_view video = value ? value : "";
  if (video == "headless") return true;
  if (video.empty() || video == "window") return false;
  throw ProgramExit{2, "roundedit: unknown ROUNDEDIT_VIDEO value \"" + std::string(video) +
                           "\" (use \"window\" or \"headless\")"};
}

}  // namespace

std::unique_ptr<Backend> make_backend_from_environment() {
  constexpr int kStandardInput = 0;
  if (headless_chosen()) return std::make_unique<HeadlessBackend>(kStandardInput);
  return make_interactive_backend();
}

std::unique_ptr<Backend> make_replay_backend_from_environment(std::vector<std::uint8_t> inputs) {
  if (headless_chosen()) return std::make_unique<HeadlessBackend>(std::span<const std::uint8_t>(inputs));
  return make_paced_replay_backend(make_interactive_backend(), std::move(inputs));
}

}  // namespace platform
