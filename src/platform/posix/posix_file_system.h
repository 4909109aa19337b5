// The file system of a POSIX host, on the folders and files of the disk.
#pragma once

#include <memory>
#include <string>

#include "platform/files/file_system.h"

namespace platform {

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(FaultSeam seam) : FileSystem(std::move(seam)) {}
  bool exists(const std::string& name) override;

 protected:
  std::unique_ptr<ByteSource> open_to_load(const std::string& name) override;
  // A regular file with one link, whose owner the save can keep, in a
  // folder that takes a new file, is replaced by a new file; a link, a file
  // with more links, one whose owner cannot be kept, or one in a folder that
  // takes no new file is written in place (platform/posix_save_paths.h).
  // Anything else (a folder, device, FIFO, socket, link loop) is refused.
  SaveResult store(const std::string& name, const SaveContent& content) override;
};

}  // namespace platform
