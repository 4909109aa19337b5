// Wakes the window's blocking event wait when an end signal comes: a thread
// of its own blocks on the signal pipe (end_requests.h) and pushes one SDL
// event, which is safe from any thread, unlike from a signal handler. At
// rest nothing runs: the thread sleeps in poll(). While a modal dialog is
// shown it also watches the window, on a connection of its own.
#pragma once

#include <SDL.h>

#include <condition_variable>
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
  // signal meanwhile, or the destruction of the window that `window_fd`
  // (an x11::DestroyWatch's, or -1) tells, ends the program at once: the
  // thread says the program's last words while the dialog holds the
  // program still (the dialog, a child process, dies with it), and the
  // dialog's return waits until they are said.
  template <typename Show>
  auto while_modal(int window_fd, Show show) {
    set_modal(true, window_fd);
    auto result = show();
    set_modal(false, -1);
    return result;
  }

 private:
  void watch(int signal_fd, Uint32 event_type);
  void set_modal(bool modal, int window_fd);

  std::thread watcher_;
  int control_pipe_[2] = {-1, -1};  // stop, or the modal state changed
  std::mutex modal_mutex_;
  bool modal_ = false;
  int window_fd_ = -1;
  // Changes of the modal state made, and taken by the thread.
  unsigned long changes_ = 0;
  unsigned long taken_ = 0;
  std::condition_variable taken_changed_;
};

}  // namespace platform
