// What every host's open file shares: the descriptor's ownership. Opening,
// reading, writing and syncing are the host's (file_posix.cpp on POSIX
// descriptors, natively and in the page; platform/windows on Windows).
#include "platform/files/file.h"

#include <unistd.h>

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

bool File::write(std::string_view text) {
  return write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool File::close() {
  if (descriptor_ < 0) return false;
  const int descriptor = std::exchange(descriptor_, -1);
  return !owned_ || ::close(descriptor) == 0;
}

}  // namespace platform
