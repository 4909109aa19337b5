/*
 * Turns a readable signal descriptor into one pushed SDL event on a thread of its own; stop() ends
 * that thread through a private pipe, then closes the pipe.
 */
#include "platform/window_signal_waker.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/end_requests.h"

namespace platform {
namespace {

void watch(int signal_fd, int stop_fd, Uint32 event_type) {
  pollfd watched[2] = {{signal_fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
  for (;;) {
    if (::poll(watched, 2, -1) <= 0) continue;  // EINTR
    // Tested first, so a stop request wins when both descriptors are ready.
    if (watched[1].revents != 0) return;
    if (watched[0].revents != 0) break;
  }
  // One wake-up is enough: the program ends at the event.
  SDL_Event wake{};
  wake.type = event_type;
  SDL_PushEvent(&wake);
}

}  // namespace

void SignalWaker::start(Uint32 event_type) {
  const int signal_fd = end_signal_fd();
  if (signal_fd < 0 || watcher_.joinable()) return;
  if (::pipe2(stop_pipe_, O_CLOEXEC) != 0) return;
  watcher_ = std::thread(watch, signal_fd, stop_pipe_[0], event_type);
}

void SignalWaker::stop() {
  if (watcher_.joinable()) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(stop_pipe_[1], &byte, 1);
    watcher_.join();
  }
  // Closed only after the join, because the thread polls the read end; -1 lets stop() run again.
  for (int& fd : stop_pipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace platform
