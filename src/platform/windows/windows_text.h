// The program's names are UTF-8; Windows takes and gives UTF-16. And the
// C library's errno for a failure that Windows told in its own numbers.
#pragma once

#include <string>

namespace platform::windows {

std::wstring wide(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

// errno set for the error GetLastError() tells, as the C library would.
void set_errno_from_last_error();

}  // namespace platform::windows
