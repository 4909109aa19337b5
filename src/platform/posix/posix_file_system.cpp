#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/console/end_requests.h"
#include "platform/files/file.h"
#include "platform/posix/posix_save_paths.h"

namespace platform {
namespace {

// Record-sized reads from one larger read of the file.
class ReadAhead : public ByteSource {
 public:
  explicit ReadAhead(File file) : file_(std::move(file)) {}
  std::optional<std::uint64_t> total_bytes() const override { return file_.total_bytes(); }
  std::optional<std::size_t> read(std::span<std::uint8_t> bytes) override {
    std::size_t got = 0;
    while (got < bytes.size()) {
      if (next_ == held_ && !refill()) return std::nullopt;
      if (next_ == held_) break;  // the end of the file
      const std::size_t n = std::min(bytes.size() - got, held_ - next_);
      std::memcpy(bytes.data() + got, buffer_.data() + next_, n);
      got += n;
      next_ += n;
    }
    return got;
  }

 private:
  bool refill() {
    const std::optional<std::size_t> n = file_.read(buffer_);
    if (!n) return false;
    held_ = *n;
    next_ = 0;
    return true;
  }

  File file_;
  std::array<std::uint8_t, 4096> buffer_{};
  std::size_t held_ = 0;
  std::size_t next_ = 0;
};

// The way a save goes, from what the name is (links not followed).
enum class SavePath { kReplace, kInPlace, kRefuse };

// A round whose owner write bit is off is protected even from root.
bool owner_may_write(const std::string& name, const struct stat& st) {
  return (st.st_mode & S_IWUSR) != 0 && ::access(name.c_str(), W_OK) == 0;
}

// What a link leads to, as the kernel follows it, must be a regular file
// or nothing yet; a loop, a protected link or anything else is refused
// before it is opened.
bool link_leads_to_file(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) return S_ISREG(st.st_mode);
  return errno == ENOENT;
}

SavePath path_for_regular_file(const posix_save::Target& target, const struct stat& st) {
  if (!owner_may_write(target.name, st)) return SavePath::kRefuse;
  // A new file would split the links, lose the owner or not be made at all.
  if (st.st_nlink > 1 || !posix_save::owner_keepable(st) ||
      !posix_save::folder_takes_new_file(target.folder)) {
    return SavePath::kInPlace;
  }
  return SavePath::kReplace;
}

SavePath choose_path(const posix_save::Target& target, SaveLinks links, struct stat& st, bool& exists) {
  exists = ::lstat(target.name.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode) && links == SaveLinks::kReplaced) {
    exists = false;  // the new file takes the link's place as it would a free name's
    return posix_save::folder_takes_new_file(target.folder) ? SavePath::kReplace : SavePath::kRefuse;
  }
  if (!exists) {
    const bool creatable = errno == ENOENT && posix_save::folder_takes_new_file(target.folder);
    return creatable ? SavePath::kReplace : SavePath::kRefuse;
  }
  if (S_ISLNK(st.st_mode))
    return link_leads_to_file(target.name) ? SavePath::kInPlace : SavePath::kRefuse;
  if (S_ISREG(st.st_mode)) return path_for_regular_file(target, st);
  return SavePath::kRefuse;  // a folder, device, FIFO or socket is never touched
}

// Why choose_path refused, in the system's words where it has them.
std::string refusal_reason(const posix_save::Target& target, SaveLinks links) {
  struct stat st {};
  const bool found = ::lstat(target.name.c_str(), &st) == 0;
  if (!found || (S_ISLNK(st.st_mode) && links == SaveLinks::kReplaced)) {
    if (!found && errno != ENOENT) return std::strerror(errno);
    if (::access(target.folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return std::strerror(EACCES);  // the folder's owner write bit is off
  }
  if (S_ISLNK(st.st_mode) && ::stat(target.name.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (S_ISREG(st.st_mode)) return std::strerror(EACCES);  // its owner write bit is off
  return FileSystem::kNotRegular;
}

}  // namespace

bool PosixFileSystem::exists(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  // A link that names nothing yet counts; a loop of links is no file, and
  // the save then gives the open error without asking.
  return errno != ELOOP && ::lstat(name.c_str(), &st) == 0;
}

std::unique_ptr<ByteSource> PosixFileSystem::open_to_load(const std::string& name) {
  File file = File::open_to_read(name);
  if (!file) return nullptr;
  return std::make_unique<ReadAhead>(std::move(file));
}

SaveResult PosixFileSystem::store(const std::string& name, const SaveContent& content) {
  const EndRequestsHeld held;
  const posix_save::Target target = posix_save::target_of(name);
  struct stat st {};
  bool exists = false;
  const SavePath path = choose_path(target, links(), st, exists);
  // Where links are not followed, the file written in place must be the
  // one looked at, or a new one.
  const int open_flags = links() == SaveLinks::kReplaced ? O_NOFOLLOW | (exists ? 0 : O_EXCL) : 0;
  switch (path) {
    case SavePath::kRefuse:
      note_failure(refusal_reason(target, links()));
      return SaveResult::kOpenError;
    case SavePath::kInPlace:
      return posix_save::overwrite_in_place(target, content, seam(), open_flags);
    case SavePath::kReplace:
      break;
  }
  if (const auto replaced = posix_save::replace(target, exists ? &st : nullptr, content, seam(),
                                                    durability())) {
    return *replaced;
  }
  return posix_save::overwrite_in_place(target, content, seam(), open_flags);
}

std::unique_ptr<FileSystem> make_host_file_system() {
  return std::make_unique<PosixFileSystem>(FaultSeam::from_environment());
}

}  // namespace platform

namespace platform::posix_save {

Target target_of(const std::string& name) {
  const auto slash = name.find_last_of('/');
  if (slash == std::string::npos) return Target{name, ".", name};
  return Target{name, slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

bool folder_takes_new_file(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || (st.st_mode & S_IWUSR) == 0) return false;
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool owner_keepable(const struct stat& st) {
  if (::geteuid() == 0) return true;
  if (st.st_uid != ::geteuid()) return false;
  if (st.st_gid == ::getegid()) return true;
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
  return std::find(groups.begin(), groups.begin() + std::max(count, 0), st.st_gid) !=
         groups.begin() + std::max(count, 0);
}

}  // namespace platform::posix_save
