// The end requests of a POSIX host: the signals a desktop or a terminal
// sends to end a program (Ctrl+C and Ctrl+\ among them), all treated alike.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/console/end_requests.h"

namespace platform {
namespace {

constexpr std::array<int, 4> kEndSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};

volatile std::sig_atomic_t signal_seen = 0;
volatile std::sig_atomic_t in_forked_child_flag = 0;
int wake_pipe[2] = {-1, -1};

// Async-signal-safe: a store and a write, errno kept for the code it
// interrupted.
extern "C" void note_end_signal(int signal_number) {
  const int saved_errno = errno;
  signal_seen = signal_number;
  if (wake_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

bool open_wake_pipe() {
  if (wake_pipe[0] >= 0) return true;
  // Non-blocking, so that a burst of signals never blocks the handler on a
  // full pipe: one byte is enough to wake the wait.
  return ::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

EndCause cause_of(int signal_number) {
  switch (signal_number) {
    case SIGHUP:
      return EndCause::kHangUp;
    case SIGINT:
      return EndCause::kInterrupt;
    case SIGQUIT:
      return EndCause::kQuit;
    default:
      return EndCause::kTerminate;
  }
}

sigset_t end_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : kEndSignals) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

EndRequestsHeld::EndRequestsHeld() {
  static_assert(sizeof(sigset_t) <= sizeof previous_);
  const sigset_t ending = end_signal_set();
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &ending, &previous);
  std::memcpy(previous_, &previous, sizeof previous);
}

EndRequestsHeld::~EndRequestsHeld() {
  sigset_t previous;
  std::memcpy(&previous, previous_, sizeof previous);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

void watch_end_signals() {
  ignore_file_size_signal();
  if (!open_wake_pipe()) return;  // then the signals keep their default
  struct sigaction action {};
  action.sa_handler = note_end_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal_number : kEndSignals) ::sigaction(signal_number, &action, nullptr);
}

int end_signal_fd() { return wake_pipe[0]; }

bool await_readable_or_end_request(int fd) {
  pollfd watched[2] = {{fd, POLLIN, 0}, {end_signal_fd(), POLLIN, 0}};
  const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
  return ::poll(watched, count, -1) > 0 && watched[0].revents != 0;
}

void set_end_request_listener(std::function<void()>) {}

void watch_session_end(void*) {}

bool end_signalled() { return signal_seen != 0; }

EndCause end_signal_cause() { return cause_of(signal_seen); }

void disown_end_requests_in_child() {
  in_forked_child_flag = 1;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kEndSignals) ::sigaction(signal_number, &action, nullptr);
}

bool in_forked_child() { return in_forked_child_flag != 0; }

void wait_for_ever() {
  for (;;) ::pause();
}

}  // namespace platform
