#include "platform/headless_backend.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/end_requests.h"

namespace platform {
namespace {

// Blocks until the key stream has bytes (or its end) to read. An end signal
// that comes meanwhile wakes the wait through its pipe and ends the program.
void await_keys_or_end_signal(int key_fd) {
  pollfd watched[2] = {{key_fd, POLLIN, 0}, {end_signal_fd(), POLLIN, 0}};
  const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
  for (;;) {
    throw_if_end_signalled();
    if (::poll(watched, count, -1) > 0 && watched[0].revents != 0) return;
  }
}

}  // namespace

HeadlessBackend::HeadlessBackend(int key_fd) : key_fd_(key_fd) {}

HeadlessBackend::HeadlessBackend(std::span<const std::uint8_t> script)
    : pending_(script.begin(), script.end()) {}

bool HeadlessBackend::refill() {
  if (key_fd_ < 0) return false;
  std::uint8_t chunk[4096];
  for (;;) {
    await_keys_or_end_signal(key_fd_);
    const ssize_t got = ::read(key_fd_, chunk, sizeof chunk);
    if (got > 0) {
      pending_.assign(chunk, chunk + got);
      next_ = 0;
      return true;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    key_fd_ = -1;  // end of the script, or a stream that cannot be read
    return false;
  }
}

std::optional<int> HeadlessBackend::next_key() {
  if (next_ >= pending_.size() && !refill()) return std::nullopt;
  return pending_[next_++];
}

}  // namespace platform
