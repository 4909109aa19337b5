#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/files/file.h"
#include "platform/files/folder_names.h"

namespace platform {
namespace fs = std::filesystem;

bool has_entry(const std::string& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

std::string name_in(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : (fs::path(folder) / name).string();
}

std::string parent_folder(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string lexically_normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

std::optional<std::string> absolute_folder_name(const std::string& folder) {
  std::error_code failed;
  const fs::path absolute = folder.empty() ? fs::current_path(failed) : fs::absolute(folder, failed);
  if (failed) return std::nullopt;
  const fs::path normal = absolute.lexically_normal();
  return (normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path()).string();
}

std::optional<std::string> make_private_folder(const std::string& prefix) {
  const char* temporary = std::getenv("TMPDIR");
  const std::string parent = temporary && temporary[0] == '/' ? temporary : "/tmp";
  std::string pattern = (fs::path(parent) / (prefix + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) return std::nullopt;  // made with mode 0700
  return std::string(name.data());
}

std::string running_program() {
  std::error_code failed;
  const fs::path program = fs::read_symlink("/proc/self/exe", failed);
  return failed ? std::string() : program.string();
}

bool backslash_separates() { return false; }

std::string last_name_part(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> state_folder(std::string& why) {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/roundedit";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/roundedit";
  why = "no state folder (neither XDG_STATE_HOME nor HOME is set)";
  return std::nullopt;
}

void make_private_folders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    ::mkdir(folder.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos) return;
  }
}

void sync_folder(const std::string& folder) {
  File entry = File::adopt(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (entry) entry.sync();
}

bool sync_files_in(const std::string& folder) {
  File handle = File::adopt(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return !handle || ::syncfs(handle.descriptor()) == 0;
}

void remove_file(const std::string& path) {
  const int saved = errno;
  ::unlink(path.c_str());
  errno = saved;
}

}  // namespace platform
