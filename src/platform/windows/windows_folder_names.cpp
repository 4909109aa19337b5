// Names of files and folders on Windows: std::filesystem's on UTF-16, both
// separators read, the backslash written.
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files/folder_names.h"
#include "platform/windows/windows_text.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

fs::path path_of(const std::string& name) { return fs::path(windows::wide(name)); }
std::string name_of(const fs::path& path) { return windows::narrow(path.wstring()); }

}  // namespace

bool has_entry(const std::string& path) {
  return ::GetFileAttributesW(windows::wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string name_in(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : name_of(path_of(folder) / path_of(name));
}

std::string parent_folder(const std::string& path) { return name_of(path_of(path).parent_path()); }

std::string lexically_normal(const std::string& path) { return name_of(path_of(path).lexically_normal()); }

std::optional<std::string> absolute_folder_name(const std::string& folder) {
  std::error_code failed;
  const fs::path absolute = folder.empty() ? fs::current_path(failed) : fs::absolute(path_of(folder), failed);
  if (failed) {
    errno = failed.value() == ERROR_FILE_NOT_FOUND || failed.value() == ERROR_PATH_NOT_FOUND ? ENOENT : EIO;
    return std::nullopt;
  }
  const fs::path normal = absolute.lexically_normal();
  return name_of(normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path());
}

// In the user's own %TEMP%, which only the user may enter; the six
// characters from the clock and the process, tried again while taken.
std::optional<std::string> make_private_folder(const std::string& prefix) {
  std::wstring temporary(MAX_PATH + 1, L'\0');
  const DWORD length = ::GetTempPathW(static_cast<DWORD>(temporary.size()), temporary.data());
  if (length == 0 || length > temporary.size()) {
    errno = ENOENT;
    return std::nullopt;
  }
  temporary.resize(length);
  std::uint64_t seed = ::GetTickCount64() * 1000003u + ::GetCurrentProcessId();
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string suffix;
    for (int at = 0; at < 6; ++at, seed /= 36) suffix += kLetters[seed % 36];
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    const std::wstring folder = temporary + windows::wide(prefix + suffix);
    if (::CreateDirectoryW(folder.c_str(), nullptr)) return windows::narrow(folder);
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  windows::set_errno_from_last_error();
  return std::nullopt;
}

std::string running_program() {
  std::wstring name(32768, L'\0');
  const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
  if (length == 0 || length >= name.size()) return {};
  name.resize(length);
  return windows::narrow(name);
}

bool backslash_separates() { return true; }

std::string last_name_part(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\:");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::optional<std::string> state_folder(std::string& why) {
  const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
  if (local && *local && fs::path(local).is_absolute()) return windows::narrow(local) + "\\roundedit";
  why = "no state folder (LOCALAPPDATA is not set)";
  return std::nullopt;
}

// A user's own folder under LOCALAPPDATA is private to the user already.
void make_private_folders(const std::string& folder) {
  std::error_code ignored;
  fs::create_directories(path_of(folder), ignored);
}

// NTFS keeps its folders' entries in its journal; a folder cannot be
// flushed as a file can.
void sync_folder(const std::string&) {}

// Every save on Windows flushes its own file (platform/windows/windows_replace.cpp).
bool sync_files_in(const std::string&) { return true; }

void remove_file(const std::string& path) {
  const int saved = errno;
  ::DeleteFileW(windows::wide(path).c_str());
  errno = saved;
}

}  // namespace platform
