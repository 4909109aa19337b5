#include "platform/console/select_backend.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console/services.h"

namespace platform {

std::unique_ptr<Backend> make_backend_from_environment() {
  constexpr int kStandardInput = 0;
  const char* value = std::getenv("ROUNDEDIT_VIDEO");
  const std::string_view video = value ? value : "";
  if (video == "headless") return make_headless_backend(kStandardInput);
  if (video.empty() || video == "window") return make_interactive_backend();
  throw ProgramExit{2, "roundedit: unknown ROUNDEDIT_VIDEO value \"" + std::string(video) +
                           "\" (use \"window\" or \"headless\")"};
}

}  // namespace platform
