// The waker where end requests come on a thread of the host's own (Windows'
// console events): that thread itself pushes the event, or, while a modal
// dialog holds the program, says its last words.
#include "platform/console/end_requests.h"
#include "platform/window/window_signal_waker.h"

namespace platform {

void SignalWaker::start(Uint32 event_type) {
  set_end_request_listener([this, event_type] {
    {
      std::lock_guard<std::mutex> lock(modal_mutex_);
      if (modal_) end_at_once(end_signal_cause(), 0);
    }
    SDL_Event wake{};
    wake.type = event_type;
    SDL_PushEvent(&wake);
  });
}

void SignalWaker::stop() { set_end_request_listener(nullptr); }

void SignalWaker::set_modal(bool modal, int) {
  std::lock_guard<std::mutex> lock(modal_mutex_);
  modal_ = modal;
}

void SignalWaker::watch(int, Uint32) {}

}  // namespace platform
