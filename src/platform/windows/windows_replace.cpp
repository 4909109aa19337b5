#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <vector>

#include "platform/files/file.h"
#include "platform/files/folder_names.h"
#include "platform/files/temp_names.h"
#include "platform/windows/windows_save_paths.h"
#include "platform/windows/windows_text.h"

namespace platform::windows_save {
namespace {

// Tries on one slot before the next: a stale file that another save takes
// over between two steps of this one is tried again.
constexpr int kTriesPerSlot = 3;

enum class Made { kYes, kTaken, kRefused };

// The new file, opened without sharing: no other save can open, write or
// remove it while this one holds it, which is the POSIX save's lock.
Made make_named(const std::wstring& name, File& file) {
  const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_EXISTS ? Made::kTaken : Made::kRefused;
  file = File::adopt(::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY));
  if (!file) ::CloseHandle(handle);
  return file ? Made::kYes : Made::kRefused;
}

struct TempFile {
  File file;
  std::wstring name;
  bool refused = false;  // the folder takes no new file
};

// The first slot of the target that no live save holds; what a killed save
// left in a slot is removed (a live one's cannot be, it shares nothing).
TempFile make_temp(const Target& target) {
  TempFile temp;
  const std::string prefix = name_in(target.folder, temp_prefix(target.base));
  for (int slot = 0; slot < kTempSlots; ++slot) {
    const std::wstring name = windows::wide(prefix + std::to_string(slot));
    for (int attempt = 0; attempt < kTriesPerSlot; ++attempt) {
      switch (make_named(name, temp.file)) {
        case Made::kYes:
          temp.name = name;
          return temp;
        case Made::kRefused:
          temp.refused = true;
          return temp;
        case Made::kTaken:
          break;
      }
      if (!::DeleteFileW(name.c_str())) break;  // held by a live save
    }
  }
  errno = EBUSY;
  return temp;
}

void remove_name(TempFile& temp) {
  if (temp.name.empty()) return;
  const int saved = errno;
  temp.file.close();
  ::DeleteFileW(temp.name.c_str());
  errno = saved;
  temp.name.clear();
}

class TempGuard {
 public:
  explicit TempGuard(TempFile& temp) : temp_(temp) {}
  ~TempGuard() {
    if (armed_) remove_name(temp_);
  }
  TempGuard(const TempGuard&) = delete;
  TempGuard& operator=(const TempGuard&) = delete;
  void disarm() { armed_ = false; }

 private:
  TempFile& temp_;
  bool armed_ = true;
};

// The bytes written and flushed. Windows cannot flush a whole volume later
// without an administrator's rights, so a deferred save flushes too.
bool fill_temp(TempFile& temp, const std::vector<std::uint8_t>& bytes, FaultSeam& seam) {
  if (seam.fails(FileStep::kFlush) || !temp.file.write(bytes)) return false;
  if (seam.fails(FileStep::kSync)) return false;
  return temp.file.sync();
}

enum class Renamed { kYes, kFailed, kRefused };

bool refused_replace(DWORD error) {
  return error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_SHARING_VIOLATION ||
         error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

Renamed put_in_place(TempFile& temp, const Target& target, bool existing, FaultSeam& seam) {
  if (seam.fails(FileStep::kRename)) return Renamed::kFailed;
  // In its folder, "." too: wine's ReplaceFileW refuses a name without one.
  const std::wstring name = windows::wide(name_in(target.folder, target.base));
  const bool done =
      existing ? ::ReplaceFileW(name.c_str(), temp.name.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                nullptr, nullptr)
               : ::MoveFileExW(temp.name.c_str(), name.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (done) return Renamed::kYes;
  const DWORD error = ::GetLastError();
  windows::set_errno_from_last_error();
  return existing && refused_replace(error) ? Renamed::kRefused : Renamed::kFailed;
}

}  // namespace

Target target_of(const std::string& name) {
  const auto separator = name.find_last_of("/\\");
  if (separator == std::string::npos) return Target{name, ".", name};
  return Target{name, separator == 0 ? name.substr(0, 1) : name.substr(0, separator),
                name.substr(separator + 1)};
}

std::optional<SaveResult> replace(const Target& target, bool existing, const SaveContent& content,
                                  FaultSeam& seam, SaveDurability) {
  TempFile temp = make_temp(target);
  if (temp.refused) return std::nullopt;
  if (!temp.file) return SaveResult::kOpenError;
  TempGuard guard(temp);
  const std::optional<std::vector<std::uint8_t>> bytes = content.bytes();
  if (!bytes || !fill_temp(temp, *bytes, seam)) return SaveResult::kWriteError;
  if (!temp.file.close() || seam.fails(FileStep::kClose)) return SaveResult::kWriteError;
  switch (put_in_place(temp, target, existing, seam)) {
    case Renamed::kFailed:
      return SaveResult::kWriteError;
    case Renamed::kRefused:
      return std::nullopt;
    case Renamed::kYes:
      break;
  }
  guard.disarm();
  return SaveResult::kSaved;
}

}  // namespace platform::windows_save
