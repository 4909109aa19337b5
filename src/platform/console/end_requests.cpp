// What every host shares of the end requests: the close handler, the
// observer and the last words. The host's own requests (signals, console
// events) are end_signals.cpp's, or platform/windows' on Windows.
#include "platform/console/end_requests.h"

#include <atomic>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

std::function<bool()>& close_handler() {
  static std::function<bool()> handler;
  return handler;
}

std::function<int(EndCause)>& last_words() {
  static std::function<int(EndCause)> handler;
  return handler;
}

std::function<void()>& close_observer() {
  static std::function<void()> observer;
  return observer;
}

}  // namespace

bool display_usable(EndCause cause) { return cause != EndCause::kDisplayLost; }

void throw_if_end_signalled() {
  if (end_signalled()) throw ForcedEnd{end_signal_cause(), {}};
}

void set_close_handler(std::function<bool()> handler) { close_handler() = std::move(handler); }

void set_close_observer(std::function<void()> observer) { close_observer() = std::move(observer); }

bool close_confirmed() {
  if (close_observer()) close_observer()();
  return !close_handler() || close_handler()();
}

void set_last_words(std::function<int(EndCause)> handler) { last_words() = std::move(handler); }

void end_at_once(EndCause cause, int status_if_unhandled) {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) wait_for_ever();
  const bool say_last_words = last_words() && !in_forked_child();
  const int status = say_last_words ? last_words()(cause) : status_if_unhandled;
  std::_Exit(status);
}

}  // namespace platform
