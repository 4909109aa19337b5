#include "platform/browser_file_system.h"

#include <emscripten.h>

#include "platform/posix_file_system.h"

EM_JS(void, roundedit_page_saved, (), { if (Module.roundeditSaved) Module.roundeditSaved(); });

namespace platform {
namespace {

class BrowserFileSystem final : public PosixFileSystem {
 public:
  using PosixFileSystem::PosixFileSystem;

 protected:
  SaveResult store(const std::string& name, const SaveContent& content) override {
    const SaveResult result = PosixFileSystem::store(name, content);
    // A failed save left the folder as it was: nothing to write back.
    if (result == SaveResult::kSaved) roundedit_page_saved();
    return result;
  }
};

}  // namespace

std::unique_ptr<FileSystem> make_browser_file_system() {
  return std::make_unique<BrowserFileSystem>(FaultSeam::from_environment());
}

}  // namespace platform
