#include "platform/headless_backend.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

HeadlessBackend::HeadlessBackend(int key_fd) : key_fd_(key_fd) {}

HeadlessBackend::HeadlessBackend(std::span<const std::uint8_t> script)
    : pending_(script.begin(), script.end()) {}

bool HeadlessBackend::refill() {
  if (key_fd_ < 0) return false;
  std::uint8_t chunk[4096];
  for (;;) {
    const ssize_t got = ::read(key_fd_, chunk, sizeof chunk);
    if (got > 0) {
      pending_.assign(chunk, chunk + got);
      next_ = 0;
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    key_fd_ = -1;  // end of the script, or a stream that cannot be read
    return false;
  }
}

std::optional<int> HeadlessBackend::next_key() {
  if (next_ >= pending_.size() && !refill()) return std::nullopt;
  return pending_[next_++];
}

}  // namespace platform
