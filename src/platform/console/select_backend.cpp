#include "platform/console/select_backend.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console/services.h"
#include "platform/console/paced_replay.h"

namespace platform {
namespace {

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
  if (headless_chosen()) return make_headless_backend(kStandardInput);
  return make_interactive_backend();
}

std::unique_ptr<Backend> make_replay_backend_from_environment(std::vector<std::uint8_t> inputs) {
  if (headless_chosen()) return make_headless_backend(std::move(inputs));
  return make_paced_replay_backend(make_interactive_backend(), std::move(inputs));
}

}  // namespace platform
