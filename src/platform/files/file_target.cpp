#include "platform/files/file_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace platform {
namespace {

struct SpecialKind {
  mode_t type;
  const char* name;
};

constexpr SpecialKind kSpecialKinds[] = {
    {S_IFIFO, "a FIFO"},
    {S_IFSOCK, "a socket"},
    {S_IFCHR, "a character device"},
    {S_IFBLK, "a block device"},
};

const char* special_kind_of(mode_t mode) {
  for (const SpecialKind& kind : kSpecialKinds) {
    if ((mode & S_IFMT) == kind.type) return kind.name;
  }
  return "a special file";
}

FileTarget target_of(const struct stat& st) {
  FileTarget target;
  target.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  if (S_ISREG(st.st_mode)) {
    target.kind = TargetKind::kRegular;
    target.size_bytes = static_cast<std::uint64_t>(st.st_size);
  } else if (S_ISDIR(st.st_mode)) {
    target.kind = TargetKind::kFolder;
  } else {
    target.kind = TargetKind::kSpecial;
    target.special_kind = special_kind_of(st.st_mode);
  }
  return target;
}

struct Entry {
  std::string folder;
  std::string last_part;
};

Entry entry_of(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return {".", name};
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

bool same_identity(const FileTarget& a, const FileTarget& b) {
  const auto known = [](const FileTarget& target) {
    return target.kind == TargetKind::kRegular || target.kind == TargetKind::kFolder ||
           target.kind == TargetKind::kSpecial;
  };
  return known(a) && known(b) && a.identity == b.identity;
}

}  // namespace

FileTarget inspect_target(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) return target_of(st);
  FileTarget target;
  target.error_number = errno;
  if (errno == ENOENT) target.kind = TargetKind::kMissing;
  else if (errno == ELOOP) target.kind = TargetKind::kLinkLoop;
  else target.kind = TargetKind::kUnreachable;
  return target;
}

bool same_file_or_entry(const std::string& a, const std::string& b) {
  if (same_identity(inspect_target(a), inspect_target(b))) return true;
  const Entry entry_a = entry_of(a);
  const Entry entry_b = entry_of(b);
  return entry_a.last_part == entry_b.last_part &&
         same_identity(inspect_target(entry_a.folder), inspect_target(entry_b.folder));
}

FileTarget inspect_open_file(int descriptor) {
  struct stat st {};
  if (::fstat(descriptor, &st) == 0) return target_of(st);
  FileTarget target;
  target.kind = TargetKind::kUnreachable;
  target.error_number = errno;
  return target;
}

}  // namespace platform
