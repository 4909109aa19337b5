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

FileTarget inspect_open_file(int descriptor) {
  struct stat st {};
  if (::fstat(descriptor, &st) == 0) return target_of(st);
  FileTarget target;
  target.kind = TargetKind::kUnreachable;
  target.error_number = errno;
  return target;
}

}  // namespace platform
