#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/files/file.h"
#include "platform/windows/windows_save_paths.h"
#include "platform/windows/windows_text.h"

namespace platform::windows_save {
namespace {

// What the file held where the new bytes go, to put back when the save
// fails after its first byte was written.
struct OldBytes {
  std::vector<std::uint8_t> start;
  std::uint64_t size = 0;
  bool known = false;
};

// Opened through its name, so the system follows links and applies its
// protections; sharing with every other program, as the old file is one
// that another program may hold. Read and write, so the old bytes can be
// put back; write alone for a file that may not be read.
HANDLE open_for_overwrite(const std::string& name) {
  constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const std::wstring wide = windows::wide(name);
  HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShared, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
    handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, kShared, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) windows::set_errno_from_last_error();
  return handle;
}

// A step's answer, errno telling why it failed.
bool told(BOOL done) {
  if (!done) windows::set_errno_from_last_error();
  return done != 0;
}

bool seek_to(HANDLE handle, std::uint64_t at) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(at);
  return told(::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN));
}

OldBytes read_old_bytes(HANDLE handle, std::size_t length) {
  OldBytes old;
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(handle, &size) || !seek_to(handle, 0)) return old;
  old.size = static_cast<std::uint64_t>(size.QuadPart);
  old.start.resize(length);
  DWORD got = 0;
  if (!::ReadFile(handle, old.start.data(), static_cast<DWORD>(length), &got, nullptr)) return old;
  old.start.resize(got);
  old.known = true;
  return old;
}

bool write_at_start(HANDLE handle, const std::vector<std::uint8_t>& bytes) {
  if (!seek_to(handle, 0)) return false;
  DWORD done = 0;
  if (!told(::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr))) return false;
  return done == bytes.size();
}

bool cut_at(HANDLE handle, std::uint64_t length) { return seek_to(handle, length) && told(::SetEndOfFile(handle)); }

void put_back(HANDLE handle, const OldBytes& old) {
  if (!old.known) return;
  const int saved = errno;
  if (write_at_start(handle, old.start) && cut_at(handle, old.size)) ::FlushFileBuffers(handle);
  errno = saved;
}

// The steps after the first byte is written; false when one failed.
bool write_flush_and_cut(HANDLE handle, const std::vector<std::uint8_t>& bytes, const OldBytes& old,
                         FaultSeam& seam) {
  if (!write_at_start(handle, bytes)) return false;
  if (seam.fails(FileStep::kSync) || !told(::FlushFileBuffers(handle))) return false;
  if (seam.fails(FileStep::kClose) || seam.fails(FileStep::kRename)) return false;
  if (!cut_at(handle, bytes.size())) return false;
  return old.size <= bytes.size() || told(::FlushFileBuffers(handle));
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (*this) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool close() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

 private:
  HANDLE handle_;
};

}  // namespace

SaveResult overwrite_in_place(const Target& target, const SaveContent& content, FaultSeam& seam) {
  Handle file(open_for_overwrite(target.name));
  if (!file) return SaveResult::kOpenError;
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
    errno = EINVAL;
    return SaveResult::kOpenError;
  }
  const std::optional<std::vector<std::uint8_t>> bytes = content.bytes();
  if (!bytes) return SaveResult::kWriteError;
  const OldBytes old = read_old_bytes(file.get(), bytes->size());
  if (seam.fails(FileStep::kFlush)) return SaveResult::kWriteError;
  if (!write_flush_and_cut(file.get(), *bytes, old, seam)) {
    put_back(file.get(), old);
    return SaveResult::kWriteError;
  }
  return file.close() ? SaveResult::kSaved : SaveResult::kWriteError;
}

}  // namespace platform::windows_save
