#include "shell/picture_folders.h"

#include "platform/files/folder_names.h"
#include "platform/files/quoted_name.h"

namespace shell {
namespace {

std::string shown(const std::string& folder) {
  const std::optional<std::string> absolute = platform::absolute_folder_name(folder);
  if (!absolute) return folder.empty() ? "the current folder" : platform::quoted_name(folder);
  return platform::quoted_name(*absolute);
}

}  // namespace

std::string InstalledDataFolder() {
  const std::string program = platform::running_program();
  if (program.empty()) return {};
  const std::string prefix = platform::parent_folder(platform::parent_folder(program));
  return platform::lexically_normal(platform::name_in(platform::name_in(prefix, "share"), "roundedit"));
}

PictureFolders::PictureFolders(const std::string& chosen) {
  if (!chosen.empty()) {
    folders_.push_back(chosen);
    return;
  }
  folders_.emplace_back();
  if (std::string data = InstalledDataFolder(); !data.empty()) folders_.push_back(std::move(data));
}

std::size_t PictureFolders::folders_tried(const std::string& name) const {
  for (std::size_t i = 0; i < folders_.size(); ++i) {
    if (platform::has_entry(platform::name_in(folders_[i], name))) return i + 1;
  }
  return folders_.size();
}

std::string PictureFolders::path_of(const std::string& name) const {
  return platform::name_in(folders_[folders_tried(name) - 1], name);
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
