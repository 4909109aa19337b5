#include "platform/console/end_requests.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

volatile std::sig_atomic_t signal_seen = 0;
volatile std::sig_atomic_t in_forked_child_flag = 0;
int wake_pipe[2] = {-1, -1};

std::function<bool()>& close_handler() {
  static std::function<bool()> handler;
  return handler;
}

std::function<int(EndCause)>& last_words() {
  static std::function<int(EndCause)> handler;
  return handler;
}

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

}  // namespace

bool display_usable(EndCause cause) { return cause != EndCause::kDisplayLost; }

sigset_t end_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : kEndSignals) sigaddset(&set, signal_number);
  return set;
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

bool end_signalled() { return signal_seen != 0; }

void throw_if_end_signalled() {
  if (end_signalled()) throw ForcedEnd{end_signal_cause(), {}};
}

EndCause end_signal_cause() { return cause_of(signal_seen); }

void disown_end_requests_in_child() {
  in_forked_child_flag = 1;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kEndSignals) ::sigaction(signal_number, &action, nullptr);
}

bool in_forked_child() { return in_forked_child_flag != 0; }

void set_close_handler(std::function<bool()> handler) { close_handler() = std::move(handler); }

bool close_confirmed() { return !close_handler() || close_handler()(); }

void set_last_words(std::function<int(EndCause)> handler) { last_words() = std::move(handler); }

void end_at_once(EndCause cause, int status_if_unhandled) {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    for (;;) ::pause();
  }
  const bool say_last_words = last_words() && !in_forked_child_flag;
  const int status = say_last_words ? last_words()(cause) : status_if_unhandled;
  std::_Exit(status);
}

}  // namespace platform
