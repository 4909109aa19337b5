/*
 * A background thread sleeps in poll() on the end signal's descriptor, a control pipe and, while a
 * dialog is up, a window's descriptor. Outside a dialog an end signal becomes one SDL event;
 * during one the thread calls end_at_once() itself. The modal state is shared under modal_mutex_,
 * and set_modal() hands it over with a byte in the pipe and a counter.
 */
#include "platform/window/window_signal_waker.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/console/end_requests.h"
#include "platform/window/window_x11_errors.h"

namespace platform {
namespace {

constexpr char kStop = 0;
constexpr char kModalChanged = 1;

}  // namespace

void SignalWaker::watch(int signal_fd, Uint32 event_type) {
  int window_fd = -1;
  x11::PacketReader packets;
  for (;;) {
    // poll() skips a negative descriptor and leaves its revents at 0, so a window_fd of -1
    // switches the third entry off.
    pollfd watched[3] = {
        {signal_fd, POLLIN, 0}, {control_pipe_[0], POLLIN, 0}, {window_fd, POLLIN, 0}};
    if (::poll(watched, 3, -1) <= 0) continue;  // EINTR
    if (watched[1].revents != 0) {
      char byte = kStop;
      if (::read(control_pipe_[0], &byte, 1) != 1 || byte == kStop) return;
      std::lock_guard<std::mutex> lock(modal_mutex_);
      window_fd = window_fd_;
      // Half a packet from an earlier connection must not be joined to the bytes of the next one.
      packets = {};
      taken_ = changes_;
      taken_changed_.notify_all();
    }
    if (watched[2].revents != 0) {
      bool ended = false;
      const bool destroyed = x11::read_destroy_notify(window_fd, packets, ended);
      std::lock_guard<std::mutex> lock(modal_mutex_);
      if (destroyed && modal_) end_at_once(EndCause::kWindowGone, 0);
      if (ended || destroyed) window_fd = -1;  // the program's own connection tells it
    }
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

void SignalWaker::set_modal(bool modal, int window_fd) {
  std::unique_lock<std::mutex> lock(modal_mutex_);
  modal_ = modal;
  window_fd_ = window_fd;
  if (!watcher_.joinable()) return;
  // The thread copies this counter instead of counting bytes: if it goes from 4 to 5, the wait
  // below ends once taken_ is 5 or more.
  const unsigned long change = ++changes_;
  [[maybe_unused]] const ssize_t ignored = ::write(control_pipe_[1], &kModalChanged, 1);
  // The descriptor of a dialog that is over is not read any more once
  // this returns, so that its connection can be closed.
  taken_changed_.wait(lock, [&] { return taken_ >= change; });
}

void SignalWaker::start(Uint32 event_type) {
  const int signal_fd = end_signal_fd();
  if (signal_fd < 0 || watcher_.joinable()) return;
  if (::pipe2(control_pipe_, O_CLOEXEC) != 0) return;
  watcher_ = std::thread([this, signal_fd, event_type] { watch(signal_fd, event_type); });
}

void SignalWaker::stop() {
  if (watcher_.joinable()) {
    [[maybe_unused]] const ssize_t ignored = ::write(control_pipe_[1], &kStop, 1);
    // The thread polls the pipe, so it has to be gone before the ends are closed.
    watcher_.join();
  }
  for (int& fd : control_pipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace platform
