#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/files/file.h"
#include "platform/posix/posix_save_paths.h"

namespace platform::posix_save {
namespace {

// Tries on one slot before the next: a slot whose file is taken over by
// another save between two steps of this one is tried again.
constexpr int kTriesPerSlot = 3;

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whatever holds a temporary name of this target that no live save holds:
// a save killed before its rename left it. Only the holder of a file's
// lock writes, renames or removes it, and a save locks its file before it
// writes a byte, so a file found unlocked is removed without harm even
// when its save made it an instant ago and has not locked it yet (that
// save then finds its file gone and takes another). True when the name
// may be tried again: it was free, or is now.
bool take_over_stale(int folder, const std::string& name) {
  File file =
      File::adopt(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file) return errno == ENOENT;
  struct stat st {};
  if (::fstat(file.descriptor(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (::flock(file.descriptor(), LOCK_EX | LOCK_NB) != 0) return false;  // a live save's
  struct stat named {};
  if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!same_file(st, named)) return true;  // another file now: try again
  return ::unlinkat(folder, name.c_str(), 0) == 0;
}

// Gives the temporary file the first name of the target's slots it can
// have: `make(name)` makes it (false with errno EEXIST when the name is
// taken), stale files in the way are taken over. The name, or "" with
// errno set: EBUSY when every slot is held, by live saves or by files this
// saver may not take over (another user's in a shared folder), which the
// save then goes around in place.
std::string claim_slot(int folder, std::string_view base,
                       const std::function<bool(const std::string&)>& make) {
  const std::string prefix = temp_prefix(base);
  for (int slot = 0; slot < kTempSlots; ++slot) {
    std::string name = prefix + std::to_string(slot);
    for (int attempt = 0; attempt < kTriesPerSlot; ++attempt) {
      if (make(name)) return name;
      if (errno != EEXIST) return "";
      if (!take_over_stale(folder, name)) break;  // held by a live save
    }
  }
  errno = EBUSY;
  return "";
}

// The new file: unnamed (O_TMPFILE) where the file system offers it, so a
// kill leaves nothing; otherwise under a temporary name at once. Its lock
// is taken before it has any name, or before a byte is written to a named
// one; a second descriptor holds the file and its lock until the rename,
// while the first is written and closed.
struct TempFile {
  File file;
  File holder;
  std::string name;  // empty while unnamed
};

// A named file made with O_EXCL is this save's once it is locked, unless a
// save that took it for stale removed it first (no link left then).
bool make_named(int folder, const std::string& name, mode_t mode, TempFile& temp) {
  File file =
      File::adopt(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (!file) return false;
  struct stat st {};
  if (::flock(file.descriptor(), LOCK_EX | LOCK_NB) != 0 || ::fstat(file.descriptor(), &st) != 0 ||
      st.st_nlink == 0) {
    errno = EEXIST;  // taken over meanwhile: the slot is tried again
    return false;
  }
  temp.file = std::move(file);
  return true;
}

TempFile make_temp(int folder, std::string_view base, mode_t mode) {
  TempFile temp;
  temp.file = File::adopt(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (temp.file) {
    ::flock(temp.file.descriptor(), LOCK_EX);
  } else {
    temp.name = claim_slot(folder, base, [&](const std::string& name) {
      return make_named(folder, name, mode, temp);
    });
  }
  if (temp.file) temp.holder = File::adopt(::dup(temp.file.descriptor()));
  return temp;
}

// An unnamed file gets its temporary name only now, right before the
// rename. Root links it at once; others through /proc.
bool link_unnamed(const File& holder, int folder, const std::string& name) {
  if (::linkat(holder.descriptor(), "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno != ENOENT && errno != EPERM) return false;
  const std::string proc_path = "/proc/self/fd/" + std::to_string(holder.descriptor());
  return ::linkat(AT_FDCWD, proc_path.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool every_slot_held() { return errno == EBUSY; }

bool name_temp(TempFile& temp, int folder, std::string_view base) {
  if (!temp.name.empty()) return true;
  temp.name = claim_slot(folder, base, [&](const std::string& name) {
    return link_unnamed(temp.holder, folder, name);
  });
  return !temp.name.empty();
}

constexpr const char* kAccessAcl = "system.posix_acl_access";

// Extended attributes (ACLs among them) where copying them works; true
// when the old file has an access ACL.
bool copy_extended_attributes(const std::string& from, int to) {
  const ssize_t list_bytes = ::llistxattr(from.c_str(), nullptr, 0);
  if (list_bytes <= 0) return false;
  std::vector<char> names(static_cast<std::size_t>(list_bytes));
  const ssize_t got = ::llistxattr(from.c_str(), names.data(), names.size());
  bool has_acl = false;
  for (ssize_t at = 0; at < got;
       at += static_cast<ssize_t>(std::string_view(names.data() + at).size()) + 1) {
    const char* name = names.data() + at;
    has_acl = has_acl || std::string_view(name) == kAccessAcl;
    const ssize_t value_bytes = ::lgetxattr(from.c_str(), name, nullptr, 0);
    if (value_bytes < 0) continue;
    std::vector<char> value(static_cast<std::size_t>(value_bytes));
    if (::lgetxattr(from.c_str(), name, value.data(), value.size()) == value_bytes) {
      ::fsetxattr(to, name, value.data(), value.size(), 0);
    }
  }
  return has_acl;
}

bool give_owner(int fd, const struct stat& existing) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_uid == existing.st_uid && now.st_gid == existing.st_gid) return true;
  return ::fchown(fd, existing.st_uid, existing.st_gid) == 0;
}

// Exactly the old file's access: its owner, group, attributes and ACL. A
// new file takes the ACL of a folder's default one; where the old file had
// none, the inherited one goes, or the replace would let more users write
// the round than could before. False when that cannot be done.
bool give_access(int fd, const Target& target, const struct stat& existing) {
  if (!give_owner(fd, existing)) return false;
  if (copy_extended_attributes(target.name, fd)) return true;
  return ::fremovexattr(fd, kAccessAcl) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
}

// The bytes written, the old file's mode given (a new name keeps what the
// folder gave it, as any new file), then synced unless the sync is
// deferred.
bool fill_temp(TempFile& temp, const struct stat* existing, const std::vector<std::uint8_t>& bytes,
               FaultSeam& seam, SaveDurability durability) {
  if (seam.fails(FileStep::kFlush) || !temp.file.write(bytes)) return false;
  if (existing && ::fchmod(temp.file.descriptor(), existing->st_mode & 07777) != 0) return false;
  if (seam.fails(FileStep::kSync)) return false;
  return durability == SaveDurability::kDeferred || temp.file.sync();
}

// The temporary file's name, if it has one, removed; errno stays.
void remove_name(int folder, TempFile& temp) {
  if (temp.name.empty()) return;
  const int saved = errno;
  ::unlinkat(folder, temp.name.c_str(), 0);
  errno = saved;
  temp.name.clear();
}

enum class Renamed { kYes, kFailed, kRefused };

// Puts the temporary file in place of the target; when that fails, its
// name goes at once. kRefused: the target may not be renamed over (it is a
// mount point, a bind-mounted file), though it may be written, or no slot
// name is free for the temporary file.
Renamed rename_over(TempFile& temp, int folder, const std::string& base, FaultSeam& seam) {
  if (!name_temp(temp, folder, base)) return every_slot_held() ? Renamed::kRefused : Renamed::kFailed;
  if (seam.fails(FileStep::kRename)) {
    remove_name(folder, temp);
    return Renamed::kFailed;
  }
  if (::renameat(folder, temp.name.c_str(), folder, base.c_str()) == 0) return Renamed::kYes;
  const bool refused = errno == EBUSY || errno == EXDEV;
  remove_name(folder, temp);
  return refused ? Renamed::kRefused : Renamed::kFailed;
}

class TempGuard {
 public:
  TempGuard(int folder, TempFile& temp) : folder_(folder), temp_(temp) {}
  ~TempGuard() {
    if (armed_) remove_name(folder_, temp_);
  }
  TempGuard(const TempGuard&) = delete;
  TempGuard& operator=(const TempGuard&) = delete;
  void disarm() { armed_ = false; }

 private:
  int folder_;
  TempFile& temp_;
  bool armed_ = true;
};

}  // namespace

std::optional<SaveResult> replace(const Target& target, const struct stat* existing,
                                  const SaveContent& content, FaultSeam& seam,
                                  SaveDurability durability) {
  File folder = File::adopt(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return SaveResult::kOpenError;
  TempFile temp = make_temp(folder.descriptor(), target.base, existing ? 0600 : 0666);
  if (!temp.file && every_slot_held()) return std::nullopt;
  if (!temp.file) return SaveResult::kOpenError;
  TempGuard guard(folder.descriptor(), temp);
  if (!temp.holder) return SaveResult::kOpenError;
  if (existing && !give_access(temp.file.descriptor(), target, *existing)) return std::nullopt;
  const std::optional<std::vector<std::uint8_t>> bytes = content.bytes();
  if (!bytes || !fill_temp(temp, existing, *bytes, seam, durability)) return SaveResult::kWriteError;
  if (!temp.file.close() || seam.fails(FileStep::kClose)) return SaveResult::kWriteError;
  switch (rename_over(temp, folder.descriptor(), target.base, seam)) {
    case Renamed::kFailed:
      return SaveResult::kWriteError;
    case Renamed::kRefused:
      return std::nullopt;
    case Renamed::kYes:
      break;
  }
  guard.disarm();
  if (durability == SaveDurability::kSynced) folder.sync();
  return SaveResult::kSaved;
}

}  // namespace platform::posix_save
