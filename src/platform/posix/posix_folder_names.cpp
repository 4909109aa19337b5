#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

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

}  // namespace platform
