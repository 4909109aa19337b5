#include "platform/files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

File File::adopt(int descriptor) { return File(descriptor < 0 ? -1 : descriptor, true); }

File File::standard_input() { return File(STDIN_FILENO, false); }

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

File File::create(const std::string& path) {
  return adopt(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

File::~File() { release(); }

File::File(File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), owned_(other.owned_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    release();
    descriptor_ = std::exchange(other.descriptor_, -1);
    owned_ = other.owned_;
  }
  return *this;
}

// Closing on the way out of a failure must not hide the errno that says why
// it failed.
void File::release() {
  if (descriptor_ >= 0 && owned_) {
    const int saved = errno;
    ::close(descriptor_);
    errno = saved;
  }
  descriptor_ = -1;
}

std::optional<std::size_t> File::read(std::span<std::uint8_t> bytes) {
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(descriptor_, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

bool File::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(descriptor_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

bool File::write(std::string_view text) {
  return write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool File::sync() { return ::fsync(descriptor_) == 0; }

bool File::close() {
  if (descriptor_ < 0) return false;
  const int descriptor = std::exchange(descriptor_, -1);
  return !owned_ || ::close(descriptor) == 0;
}

}  // namespace platform
