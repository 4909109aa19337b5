// Whether two names lead to one file, on what any host's inspect_target
// tells (file_target.h).
#include "platform/files/file_target.h"
#include "platform/files/folder_names.h"

namespace platform {
namespace {

struct Entry {
  std::string folder;
  std::string last_part;
};

// Splits at the last separator without touching the disk: "a/b" gives {"a", "b"}, "/b" gives {"/",
// "b"}, and a bare "b" gives {".", "b"}, so the folder can always be looked up.
Entry entry_of(const std::string& name) {
  const std::size_t slash = name.find_last_of(backslash_separates() ? "/\\" : "/");
  if (slash == std::string::npos) return {".", name};
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

bool same_identity(const FileTarget& a, const FileTarget& b) {
  // Targets that could not be looked up all carry identity 0/0; without this check two missing
  // names would pass for one file.
  const auto known = [](const FileTarget& target) {
    return target.kind == TargetKind::kRegular || target.kind == TargetKind::kFolder ||
           target.kind == TargetKind::kSpecial;
  };
  return known(a) && known(b) && a.identity == b.identity;
}

}  // namespace

bool same_file_or_entry(const std::string& a, const std::string& b) {
  if (same_identity(inspect_target(a), inspect_target(b))) return true;
  const Entry entry_a = entry_of(a);
  const Entry entry_b = entry_of(b);
  // Reached for files not made yet: "out" and "./out" share the last part and the folder ".".
  return entry_a.last_part == entry_b.last_part &&
         same_identity(inspect_target(entry_a.folder), inspect_target(entry_b.folder));
}

}  // namespace platform
