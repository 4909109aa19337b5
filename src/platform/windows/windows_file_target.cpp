// What a name leads to on Windows, and which file it is: the volume's
// serial number and the file's index, since the C library's st_ino is
// always 0 there.
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "platform/files/file_target.h"
#include "platform/windows/windows_text.h"

namespace platform {
namespace {

// Call it straight after the Windows call that failed: it reads the thread's last error, which a
// call in between could replace. Besides filling error_number, it leaves errno set.
FileTarget unreachable() {
  FileTarget target;
  target.kind = TargetKind::kUnreachable;
  windows::set_errno_from_last_error();
  target.error_number = errno;
  return target;
}

FileTarget special(const char* kind) {
  FileTarget target;
  target.kind = TargetKind::kSpecial;
  target.special_kind = kind;
  return target;
}

// Both inspections end here, so a name and a descriptor that lead to the same file get the same
// identity. The handle stays the caller's to close.
FileTarget target_of(HANDLE handle) {
  switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
      break;
    case FILE_TYPE_PIPE:
      return special("a FIFO");
    case FILE_TYPE_CHAR:
      return special("a character device");
    default:
      return special("a special file");
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return unreachable();
  FileTarget target;
  // Widened before the shift, since shifting a 32-bit DWORD by 32 is undefined; halves 1 and 2
  // give 0x100000002.
  target.identity = {info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    target.kind = TargetKind::kFolder;
  } else {
    target.kind = TargetKind::kRegular;
    target.size_bytes = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  }
  return target;
}

}  // namespace

// Opened for no access at all, which disturbs no device; a folder opens
// only with the backup flag.
FileTarget inspect_target(const std::string& name) {
  // Without FILE_FLAG_OPEN_REPARSE_POINT a link is followed, so the answer describes what it leads
  // to. OPEN_EXISTING keeps a look from creating the file.
  const HANDLE handle = ::CreateFileW(windows::wide(name).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // A missing folder on the way counts as a missing file, and so does a link whose target is
    // gone.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      FileTarget target;
      target.kind = TargetKind::kMissing;
      target.error_number = ENOENT;
      return target;
    }
    if (error == ERROR_CANT_RESOLVE_FILENAME) {
      FileTarget target;
      target.kind = TargetKind::kLinkLoop;
      target.error_number = ELOOP;
      return target;
    }
    return unreachable();
  }
  // Inspected in full before the close, so a failure's last error is read before CloseHandle can
  // change it.
  const FileTarget target = target_of(handle);
  ::CloseHandle(handle);
  return target;
}

FileTarget inspect_open_file(int descriptor) {
  // The descriptor still owns this handle; closing it here would break the caller's open file.
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE) {
    FileTarget target;
    target.kind = TargetKind::kUnreachable;
    target.error_number = EBADF;
    return target;
  }
  return target_of(handle);
}

}  // namespace platform
