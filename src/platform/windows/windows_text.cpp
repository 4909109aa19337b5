/*
 * Converts text between UTF-8 and UTF-16 through the Windows API, and turns the calling thread's
 * last Windows error into an errno value by a fixed table.
 */
#include "platform/windows/windows_text.h"

#include <windows.h>

#include <cerrno>

namespace platform::windows {
namespace {

struct ErrorMeaning {
  DWORD error;
  int error_number;
};

constexpr ErrorMeaning kMeanings[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},     {ERROR_PATH_NOT_FOUND, ENOENT},   {ERROR_INVALID_NAME, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},        {ERROR_ACCESS_DENIED, EACCES},    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},     {ERROR_WRITE_PROTECT, EROFS},     {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},     {ERROR_DISK_FULL, ENOSPC},        {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_DIRECTORY, ENOTDIR},         {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},  {ERROR_OUTOFMEMORY, ENOMEM},      {ERROR_BUSY, EBUSY},
    {ERROR_NOT_SAME_DEVICE, EXDEV},     {ERROR_INVALID_HANDLE, EBADF},
};

}  // namespace

std::wstring wide(const std::string& utf8) {
  // The API fails on a length of 0, so empty text is answered before it is called.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // With no buffer this call only counts UTF-16 units; the second fills a string of that size. The
  // explicit size leaves out a terminator: the two bytes of "é" give length 1.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
  return text;
}

std::string narrow(const std::wstring& utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  // Counted first as in wide(): one UTF-16 unit can take up to three bytes.
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

void set_errno_from_last_error() {
  // Read first, before another Windows call can replace it.
  const DWORD error = ::GetLastError();
  // Stays for an error that kMeanings does not list.
  errno = EIO;
  for (const ErrorMeaning& meaning : kMeanings) {
    if (meaning.error == error) errno = meaning.error_number;
  }
}

}  // namespace platform::windows
