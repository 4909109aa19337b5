// The file system of a POSIX host, on the folders and files of the disk.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"

namespace platform {

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(FaultSeam seam) : FileSystem(std::move(seam)) {}
  bool exists(const std::string& name) override;

 protected:
  std::unique_ptr<ByteSource> open_to_load(const std::string& name) override;
  // The new bytes go to a temporary file in the target's folder, which is
  // flushed, synced and renamed over the target (through a link, onto the
  // file it names), keeping the target's permission bits.
  SaveResult store(const std::string& name, const SaveContent& content) override;
};

}  // namespace platform
