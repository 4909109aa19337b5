// What every host's open file shares: the descriptor's ownership, its reads
// and writes. Opening and syncing are the host's (file_posix.cpp on POSIX
// descriptors, natively and in the page; platform/windows on Windows).
#include "platform/files/file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace platform {

File File::adopt(int descriptor) { return File(descriptor < 0 ? -1 : descriptor, true); }

File File::standard_input() { return File(0, false); }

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

// At most an int's worth at once, which is all Windows' C library takes.
constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;

std::optional<std::size_t> File::read(std::span<std::uint8_t> bytes) {
  std::size_t got = 0;
  while (got < bytes.size()) {
    const auto n = ::read(descriptor_, bytes.data() + got, std::min(bytes.size() - got, kMostAtOnce));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

bool File::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const auto n = ::write(descriptor_, bytes.data(), std::min(bytes.size(), kMostAtOnce));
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

bool File::close() {
  if (descriptor_ < 0) return false;
  const int descriptor = std::exchange(descriptor_, -1);
  return !owned_ || ::close(descriptor) == 0;
}

}  // namespace platform
