#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file.h"

namespace platform {
namespace {

// Record-sized reads from one larger read of the file.
class ReadAhead : public ByteSource {
 public:
  explicit ReadAhead(File file) : file_(std::move(file)) {}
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

std::string parent_folder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save replaces: a link is followed to what it names, so the
// link itself stays.
std::string follow_links(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    std::vector<char> target(4096);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
    if (n < 0) return path;
    const std::string next(target.data(), static_cast<std::size_t>(n));
    path = (next.front() == '/') ? next : parent_folder(path) + "/" + next;
  }
  return path;
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Whether the save may replace an existing target, and with which mode.
// A read-only round is protected even from root.
bool target_writable(const struct stat& st, const std::string& path) {
  if (S_ISDIR(st.st_mode)) return false;
  if ((st.st_mode & S_IWUSR) == 0) return false;
  return ::access(path.c_str(), W_OK) == 0;
}

// The temporary file is made in the folder, so the folder must take new
// files; its owner write bit counts even for root, as the target's does.
bool folder_writable(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || (st.st_mode & S_IWUSR) == 0) return false;
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

void sync_folder(const std::string& folder) {
  File handle = File::adopt(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle) handle.sync();
}

// The mode the saved file gets: the replaced file's, or a new file's.
std::optional<mode_t> saved_file_mode(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (!target_writable(st, target)) return std::nullopt;
    return st.st_mode & 07777;
  }
  if (errno != ENOENT) return std::nullopt;
  return new_file_mode();
}

// The temporary file written, flushed, given its mode, synced (unless the
// sync is deferred) and closed; the close happens whatever failed before it.
bool write_temp_file(File& temp, const SaveContent& content, mode_t mode, FaultSeam& seam, SaveDurability durability) {
  const std::optional<std::vector<std::uint8_t>> bytes = content.bytes();
  bool ok = bytes.has_value() && !seam.fails(FileStep::kFlush) && temp.write(*bytes);
  ok = ok && ::fchmod(temp.descriptor(), mode) == 0;
  ok = ok && (durability == SaveDurability::kDeferred || temp.sync());
  const bool closed = temp.close() && !seam.fails(FileStep::kClose);
  return ok && closed;
}

}  // namespace

bool PosixFileSystem::exists(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  return ::lstat(name.c_str(), &st) == 0;  // a link that names nothing yet
}

std::unique_ptr<ByteSource> PosixFileSystem::open_to_load(const std::string& name) {
  File file = File::open_to_read(name);
  if (!file) return nullptr;
  return std::make_unique<ReadAhead>(std::move(file));
}

SaveResult PosixFileSystem::store(const std::string& name, const SaveContent& content) {
  const std::string target = follow_links(name);
  const std::optional<mode_t> mode = saved_file_mode(target);
  if (!mode) return SaveResult::kOpenError;
  const std::string folder = parent_folder(target);
  if (!folder_writable(folder)) return SaveResult::kOpenError;
  std::string temp_name = folder + "/." + base_name(target) + ".XXXXXX";
  File temp = File::adopt(::mkstemp(temp_name.data()));
  if (!temp) return SaveResult::kOpenError;
  if (!write_temp_file(temp, content, *mode, seam(), durability()) || seam().fails(FileStep::kRename) ||
      ::rename(temp_name.c_str(), target.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp_name.c_str());
    errno = saved;
    return SaveResult::kWriteError;
  }
  if (durability() == SaveDurability::kSynced) sync_folder(folder);
  return SaveResult::kSaved;
}

std::unique_ptr<FileSystem> make_host_file_system() {
  return std::make_unique<PosixFileSystem>(FaultSeam::from_environment());
}

}  // namespace platform
