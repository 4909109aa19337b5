// Wakes the window's blocking event wait when an end signal comes: a thread
// of its own blocks on the signal pipe (end_requests.h) and pushes one SDL
// event, which is safe from any thread, unlike from a signal handler. At
// rest nothing runs: the thread sleeps in poll().
#pragma once

#include <SDL.h>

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

 private:
  std::thread watcher_;
  int stop_pipe_[2] = {-1, -1};
};

}  // namespace platform
