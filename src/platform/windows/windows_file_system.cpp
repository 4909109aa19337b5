// The file system of a Windows host, held to the promises of the POSIX one
// (platform/posix/posix_file_system.h): a save never leaves a torn or lost
// round.
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/console/end_requests.h"
#include "platform/files/file.h"
#include "platform/windows/windows_save_paths.h"
#include "platform/windows/windows_text.h"

namespace platform {
namespace {

enum class SavePath { kReplace, kInPlace, kRefuse };

// What the name is now (a link, a reparse point, as itself).
SavePath choose_path(const std::wstring& name, SaveLinks links, bool& exists, int& refusal) {
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && links == SaveLinks::kReplaced) {
    exists = false;  // the new file takes the link's place as it would a free name's
    return SavePath::kReplace;
  }
  if (!exists) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return SavePath::kReplace;
    windows::set_errno_from_last_error();
    refusal = errno;
    return SavePath::kRefuse;
  }
  refusal = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : EACCES;
  // A folder is never touched; a read-only round is protected, as one whose
  // owner write bit is off.
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return SavePath::kRefuse;
  // A link is written through, as on POSIX, so that it stays a link.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return SavePath::kInPlace;
  return SavePath::kReplace;
}

class WindowsFileSystem : public FileSystem {
 public:
  explicit WindowsFileSystem(FaultSeam seam) : FileSystem(std::move(seam)) {}

  bool exists(const std::string& name) override {
    const DWORD attributes = ::GetFileAttributesW(windows::wide(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

 protected:
  std::unique_ptr<ByteSource> open_to_load(const std::string& name) override {
    File file = File::open_to_read(name);
    if (!file) return nullptr;
    return std::make_unique<File>(std::move(file));
  }

  SaveResult store(const std::string& name, const SaveContent& content) override {
    const EndRequestsHeld held;
    const windows_save::Target target = windows_save::target_of(name);
    bool exists = false;
    int refusal = 0;
    switch (choose_path(windows::wide(name), links(), exists, refusal)) {
      case SavePath::kRefuse:
        note_failure(std::strerror(refusal));
        return SaveResult::kOpenError;
      case SavePath::kInPlace:
        return windows_save::overwrite_in_place(target, content, seam());
      case SavePath::kReplace:
        break;
    }
    if (const auto replaced = windows_save::replace(target, exists, content, seam(), durability())) {
      return *replaced;
    }
    if (!exists) {
      note_failure(std::strerror(EACCES));  // a folder that takes no new file
      return SaveResult::kOpenError;
    }
    return windows_save::overwrite_in_place(target, content, seam());
  }
};

}  // namespace

std::unique_ptr<FileSystem> make_host_file_system() {
  return std::make_unique<WindowsFileSystem>(FaultSeam::from_environment());
}

}  // namespace platform
