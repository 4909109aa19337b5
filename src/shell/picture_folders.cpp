#include "shell/picture_folders.h"

#include <system_error>

#include "platform/files/quoted_name.h"

namespace shell {
namespace fs = std::filesystem;

namespace {

bool has_entry(const fs::path& folder, const std::string& name) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(folder / name, ignored));
}

std::string shown(const fs::path& folder) {
  std::error_code failed;
  const fs::path absolute = folder.empty() ? fs::current_path(failed) : fs::absolute(folder, failed);
  if (failed) return folder.empty() ? "the current folder" : platform::quoted_name(folder.string());
  const fs::path normal = absolute.lexically_normal();
  return platform::quoted_name(
      (normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path()).string());
}

}  // namespace

fs::path InstalledDataFolder() {
  std::error_code failed;
  const fs::path program = fs::read_symlink("/proc/self/exe", failed);
  if (failed || program.empty()) return {};
  return (program.parent_path().parent_path() / "share" / "roundedit").lexically_normal();
}

PictureFolders::PictureFolders(const fs::path& chosen) {
  if (!chosen.empty()) {
    folders_.push_back(chosen);
    return;
  }
  folders_.emplace_back();
  if (fs::path data = InstalledDataFolder(); !data.empty()) folders_.push_back(std::move(data));
}

std::size_t PictureFolders::folders_tried(const std::string& name) const {
  for (std::size_t i = 0; i < folders_.size(); ++i) {
    if (has_entry(folders_[i], name)) return i + 1;
  }
  return folders_.size();
}

std::string PictureFolders::path_of(const std::string& name) const {
  const fs::path& folder = folders_[folders_tried(name) - 1];
  return folder.empty() ? name : (folder / name).string();
}

std::string PictureFolders::looked_in(const std::string& name, std::string_view separator) const {
  std::string list;
  for (std::size_t i = 0; i < folders_tried(name); ++i) {
    if (!list.empty()) list += separator;
    list += shown(folders_[i]);
  }
  return list;
}

}  // namespace shell
