// Open files of a Windows host: C library descriptors opened through UTF-16
// names, always in binary mode, never inherited by a child process.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/files/file.h"
#include "platform/windows/windows_text.h"

namespace platform {
namespace {

constexpr int kAlways = _O_BINARY | _O_NOINHERIT;

int open_named(const std::string& path, int flags) {
  return ::_wopen(windows::wide(path).c_str(), flags | kAlways, _S_IREAD | _S_IWRITE);
}

// What may be read as a round or a picture: a file on a disk. A console, a
// printer port or a pipe under a device name is none.
bool on_disk(int descriptor) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  return handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_DISK;
}

}  // namespace

File File::open_to_read(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(windows::wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    windows::set_errno_from_last_error();
    return File();
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return File();
  }
  File file = adopt(open_named(path, _O_RDONLY));
  if (file && !on_disk(file.descriptor_)) {
    errno = EINVAL;
    return File();
  }
  return file;
}

// A link, a reparse point, is opened itself, and refused.
File File::open_not_through_link(const std::string& path) {
  const HANDLE handle =
      ::CreateFileW(windows::wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    windows::set_errno_from_last_error();
    return File();
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    ::CloseHandle(handle);
    errno = ELOOP;
    return File();
  }
  File file = adopt(::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY));
  if (!file) ::CloseHandle(handle);
  return file;
}

File File::create(const std::string& path) { return adopt(open_named(path, _O_WRONLY | _O_CREAT | _O_TRUNC)); }

File File::create_new(const std::string& path) {
  return adopt(open_named(path, _O_WRONLY | _O_CREAT | _O_EXCL));
}

std::optional<std::uint64_t> File::total_bytes() const {
  struct _stati64 st {};
  if (descriptor_ < 0 || ::_fstati64(descriptor_, &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

// FlushFileBuffers underneath.
bool File::sync() { return ::_commit(descriptor_) == 0; }

}  // namespace platform
