#include "platform/browser/browser_folder_names.h"

#include <string_view>
#include <vector>

namespace platform::browser_names {

std::string name_in(const std::string& folder, const std::string& name) {
  if (folder.empty() || name.starts_with('/')) return name;
  return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

std::string parent_folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  std::size_t end = slash;
  while (end > 0 && path[end - 1] == '/') --end;
  return end == 0 ? "/" : path.substr(0, end);
}

std::string lexically_normal(const std::string& path) {
  if (path.empty()) return "";
  const bool rooted = path.starts_with('/');
  std::vector<std::string_view> parts;
  bool open_end = false;  // the name ends in a separator
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (part.empty()) continue;
    open_end = part == "." || (part == ".." && (rooted || (!parts.empty() && parts.back() != "..")));
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (!rooted) parts.push_back(part);
    } else if (part != ".") {
      parts.push_back(part);
    }
  }
  if (path.ends_with('/')) open_end = true;
  std::string normal = rooted ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) normal += '/';
    normal += parts[i];
  }
  if (normal.empty()) return ".";
  if (open_end && !parts.empty() && parts.back() != "..") normal += '/';
  return normal;
}

std::string absolute_folder_name(const std::string& current, const std::string& folder) {
  std::string normal = lexically_normal(folder.empty() ? current : name_in(current, folder));
  if (normal.size() > 1 && normal.ends_with('/')) normal.pop_back();
  return normal;
}

}  // namespace platform::browser_names
