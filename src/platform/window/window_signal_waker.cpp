#include "platform/window/window_signal_waker.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/console/end_requests.h"

namespace platform {

void SignalWaker::watch(int signal_fd, Uint32 event_type) {
  pollfd watched[2] = {{signal_fd, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
  for (;;) {
    if (::poll(watched, 2, -1) <= 0) continue;  // EINTR
    if (watched[1].revents != 0) return;
    if (watched[0].revents != 0) break;
  }
  {
    std::lock_guard<std::mutex> lock(modal_mutex_);
    if (modal_) end_at_once(end_signal_cause(), 0);
  }
  // One wake-up is enough: the program ends at the event.
  SDL_Event wake{};
  wake.type = event_type;
  SDL_PushEvent(&wake);
}

void SignalWaker::set_modal(bool modal) {
  std::lock_guard<std::mutex> lock(modal_mutex_);
  modal_ = modal;
}

void SignalWaker::start(Uint32 event_type) {
  const int signal_fd = end_signal_fd();
  if (signal_fd < 0 || watcher_.joinable()) return;
  if (::pipe2(stop_pipe_, O_CLOEXEC) != 0) return;
  watcher_ = std::thread([this, signal_fd, event_type] { watch(signal_fd, event_type); });
}

void SignalWaker::stop() {
  if (watcher_.joinable()) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(stop_pipe_[1], &byte, 1);
    watcher_.join();
  }
  for (int& fd : stop_pipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace platform
