#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

#include "platform/files/file.h"
#include "platform/posix/posix_save_paths.h"

namespace platform::posix_save {
namespace {

// ".roundedit-", 16 hex digits of the target's name, "-", 8 letters: 36
// characters.
constexpr std::string_view kTempTag = ".roundedit-";
constexpr std::size_t kTempSuffixLength = 8;

std::string hash_of(std::string_view base) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : base) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string random_suffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (std::size_t i = 0; i < kTempSuffixLength; ++i) suffix += kLetters[generator() % 36];
  return suffix;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A temporary file of an earlier save of this name that was killed before
// its rename: nobody holds its lock any more (a live save holds it from the
// moment its file exists until it is renamed or removed).
void remove_if_stale(int folder, const std::string& name) {
  File file =
      File::adopt(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (!file || ::fstat(file.descriptor(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (::flock(file.descriptor(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat named {};
  if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(st, named)) {
    ::unlinkat(folder, name.c_str(), 0);
  }
}

void remove_stale_temp_files(int folder, const std::string& base) {
  const std::string prefix = temp_prefix(base);
  const int listing_fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing_fd < 0) return;
  DIR* listing = ::fdopendir(listing_fd);
  if (!listing) {
    ::close(listing_fd);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.size() == prefix.size() + kTempSuffixLength && name.starts_with(prefix)) {
      stale.emplace_back(name);
    }
  }
  ::closedir(listing);
  for (const std::string& name : stale) remove_if_stale(folder, name);
}

// The new file: unnamed (O_TMPFILE) where the file system offers it, so a
// kill leaves nothing; otherwise under a temporary name at once. A second
// descriptor holds the file and its lock from its making until the rename,
// so that no other save takes it for a stale one, while the first is
// written and closed.
struct TempFile {
  File file;
  File holder;
  std::string name;  // empty while unnamed
};

TempFile make_named_temp(int folder, const std::string& base) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = temp_prefix(base) + random_suffix();
    File file =
        File::adopt(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file) return TempFile{std::move(file), File(), std::move(name)};
    if (errno != EEXIST) break;
  }
  return TempFile{};
}

TempFile make_temp(int folder, const std::string& base) {
  File unnamed = File::adopt(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  TempFile temp =
      unnamed ? TempFile{std::move(unnamed), File(), ""} : make_named_temp(folder, base);
  if (temp.file) {
    ::flock(temp.file.descriptor(), LOCK_EX);
    temp.holder = File::adopt(::dup(temp.file.descriptor()));
  }
  return temp;
}

// An unnamed file gets its temporary name only now, right before the rename.
bool name_temp(TempFile& temp, int folder, const std::string& base) {
  if (!temp.name.empty()) return true;
  const std::string proc_path = "/proc/self/fd/" + std::to_string(temp.holder.descriptor());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = temp_prefix(base) + random_suffix();
    int linked = ::linkat(AT_FDCWD, proc_path.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) {
      linked = ::linkat(temp.holder.descriptor(), "", folder, name.c_str(), AT_EMPTY_PATH);
    }
    if (linked == 0) {
      temp.name = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Extended attributes (ACLs among them) where copying them works.
void copy_extended_attributes(const std::string& from, int to) {
  const ssize_t list_bytes = ::llistxattr(from.c_str(), nullptr, 0);
  if (list_bytes <= 0) return;
  std::vector<char> names(static_cast<std::size_t>(list_bytes));
  const ssize_t got = ::llistxattr(from.c_str(), names.data(), names.size());
  for (ssize_t at = 0; at < got;
       at += static_cast<ssize_t>(std::string_view(names.data() + at).size()) + 1) {
    const char* name = names.data() + at;
    const ssize_t value_bytes = ::lgetxattr(from.c_str(), name, nullptr, 0);
    if (value_bytes < 0) continue;
    std::vector<char> value(static_cast<std::size_t>(value_bytes));
    if (::lgetxattr(from.c_str(), name, value.data(), value.size()) == value_bytes) {
      ::fsetxattr(to, name, value.data(), value.size(), 0);
    }
  }
}

bool give_owner(int fd, const struct stat& existing) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_uid == existing.st_uid && now.st_gid == existing.st_gid) return true;
  return ::fchown(fd, existing.st_uid, existing.st_gid) == 0;
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The bytes written and given everything the old file had, then synced
// unless the sync is deferred.
bool fill_temp(TempFile& temp, const Target& target, const struct stat* existing,
               const std::vector<std::uint8_t>& bytes, FaultSeam& seam,
               SaveDurability durability) {
  if (seam.fails(FileStep::kFlush) || !temp.file.write(bytes)) return false;
  if (existing) copy_extended_attributes(target.name, temp.file.descriptor());
  const mode_t mode = existing ? existing->st_mode & 07777 : new_file_mode();
  if (::fchmod(temp.file.descriptor(), mode) != 0) return false;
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

// Puts the temporary file in place of the target; when that fails, its
// name goes at once.
bool rename_over(TempFile& temp, int folder, const std::string& base, FaultSeam& seam) {
  if (!name_temp(temp, folder, base)) return false;
  if (!seam.fails(FileStep::kRename) &&
      ::renameat(folder, temp.name.c_str(), folder, base.c_str()) == 0) {
    return true;
  }
  remove_name(folder, temp);
  return false;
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

std::string temp_prefix(std::string_view base) {
  return std::string(kTempTag) + hash_of(base) + "-";
}

std::optional<SaveResult> replace(const Target& target, const struct stat* existing,
                                  const SaveContent& content, FaultSeam& seam,
                                  SaveDurability durability) {
  File folder = File::adopt(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return SaveResult::kOpenError;
  remove_stale_temp_files(folder.descriptor(), target.base);
  TempFile temp = make_temp(folder.descriptor(), target.base);
  if (!temp.file) return SaveResult::kOpenError;
  TempGuard guard(folder.descriptor(), temp);
  if (!temp.holder) return SaveResult::kOpenError;
  if (existing && !give_owner(temp.file.descriptor(), *existing)) return std::nullopt;
  const std::optional<std::vector<std::uint8_t>> bytes = content.bytes();
  if (!bytes || !fill_temp(temp, target, existing, *bytes, seam, durability))
    return SaveResult::kWriteError;
  const bool closed = temp.file.close() && !seam.fails(FileStep::kClose);
  if (!closed || !rename_over(temp, folder.descriptor(), target.base, seam))
    return SaveResult::kWriteError;
  guard.disarm();
  if (durability == SaveDurability::kSynced) folder.sync();
  return SaveResult::kSaved;
}

}  // namespace platform::posix_save
