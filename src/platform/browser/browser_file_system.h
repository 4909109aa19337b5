// The editor's folder in the browser: emscripten's in-memory file system,
// which the page fills from IndexedDB and writes back file by file. The host's own
// file system of the browser build, in place of the POSIX one, whose
// Linux-only ways (hard links, owners, extended attributes, reserved space)
// mean nothing there.
#pragma once

#include <memory>
#include <string>

#include "platform/files/file_system.h"

namespace platform {

class BrowserFileSystem final : public FileSystem {
 public:
  explicit BrowserFileSystem(FaultSeam seam) : FileSystem(std::move(seam)) {}
  bool exists(const std::string& name) override;

 protected:
  std::unique_ptr<ByteSource> open_to_load(const std::string& name) override;
  // The new bytes go to a temporary file beside the target, which replaces
  // it once completely written; then the page is told, and the save awaits
  // its write of the file into the store (under ASYNCIFY).
  SaveResult store(const std::string& name, const SaveContent& content) override;
};

}  // namespace platform
