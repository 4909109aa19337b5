// Open files on POSIX descriptors, natively and in the page.
#include "platform/files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// What may be read as a round or a picture: a regular file. A folder opens
// for reading here, a FIFO would block the open or the read for ever, a
// device may be endless or do something when opened.
bool refuse_unless_regular(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return false;
  errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  return true;
}

}  // namespace

File File::open_to_read(const std::string& path) {
  struct stat st {};
  // Looked at first, so that no FIFO or device is ever opened.
  if (::stat(path.c_str(), &st) != 0 || refuse_unless_regular(st)) return File();
  File file = adopt(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file && (::fstat(file.descriptor_, &st) != 0 || refuse_unless_regular(st))) return File();
  return file;
}

File File::open_not_through_link(const std::string& path) {
  return adopt(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
}

File File::create(const std::string& path) {
  return adopt(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

std::optional<std::uint64_t> File::total_bytes() const {
  struct stat st {};
  if (descriptor_ < 0 || ::fstat(descriptor_, &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

File File::create_new(const std::string& path) {
  return adopt(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

bool File::sync() { return ::fsync(descriptor_) == 0; }

}  // namespace platform
