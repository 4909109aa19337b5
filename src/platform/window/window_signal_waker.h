// Wakes the window's blocking event wait when an end signal comes: a thread
// of its own blocks on the signal pipe (end_requests.h) and pushes one SDL
// event, which is safe from any thread, unlike from a signal handler. At
// rest nothing runs: the thread sleeps in poll().
#pragma once

#include <SDL.h>

#include <mutex>
#include <thread>

namespace platform {

class SignalWaker {
 public:
  SignalWaker() = default;
  SignalWaker(const SignalWaker&) = delete;
  SignalWaker& operator=(const SignalWaker&) = delete;
  ~SignalWaker() { stop(); }

  // Starts watching; the event pushed has the type given.
  void start(Uint32 event_type);
  void stop();

  // Runs `show`, a modal dialog during which no event is handled. An end
  // signal meanwhile ends the program at once: the thread says the
  // program's last words while the dialog holds the program still, and the
  // dialog's return waits until they are said.
  template <typename Show>
  auto while_modal(Show show) {
    set_modal(true);
    auto result = show();
    set_modal(false);
    return result;
  }

 private:
  void watch(int signal_fd, Uint32 event_type);
  void set_modal(bool modal);

  std::thread watcher_;
  int stop_pipe_[2] = {-1, -1};
  std::mutex modal_mutex_;
  bool modal_ = false;
};

}  // namespace platform
