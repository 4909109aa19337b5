// The end requests of a Windows host: the console's events (Ctrl+C,
// Ctrl+Break, its close, log-off and shut-down) and the session's end told
// to the window. Windows brings a console event on a thread of its own,
// which notes it and wakes the key wait as a POSIX signal does; for a close,
// log-off or shut-down, the process is ended once the handler returns, so
// the handler waits for the program to end first (with its last words, as
// after a signal), and says them itself if the program does not.
#include <io.h>
#include <windows.h>

#include <atomic>
#include <mutex>

#include "platform/console/end_requests.h"

namespace platform {
namespace {

// Windows waits 5 s after a console's close before it ends the process; the
// program's own ending needs far less.
constexpr DWORD kProgramsOwnEnd_ms = 4000;
// How often a wait on a pipe, which Windows cannot wait on, looks again.
constexpr DWORD kPipeLook_ms = 10;

std::atomic<int> request{0};  // 1 + the EndCause, 0 for none
std::atomic<bool> watching{false};
HANDLE wake_event = nullptr;

std::mutex& listener_mutex() {
  static std::mutex mutex;
  return mutex;
}
std::function<void()>& listener() {
  static std::function<void()> function;
  return function;
}

// A save that has begun holds the events back until it is over.
std::mutex& save_mutex() {
  static std::mutex mutex;
  return mutex;
}
std::atomic<int> saves_held{0};
std::atomic<DWORD> saving_thread{0};

EndCause cause_of(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return EndCause::kInterrupt;
    case CTRL_BREAK_EVENT:
      return EndCause::kQuit;
    case CTRL_CLOSE_EVENT:
      return EndCause::kHangUp;
    default:
      return EndCause::kTerminate;  // log-off, shut-down
  }
}

void wait_for_saves() {
  if (saving_thread.load() == ::GetCurrentThreadId()) return;
  save_mutex().lock();
  save_mutex().unlock();
}

void note(EndCause cause) {
  int none = 0;
  request.compare_exchange_strong(none, static_cast<int>(cause) + 1);
  if (wake_event) ::SetEvent(wake_event);
  const std::lock_guard<std::mutex> lock(listener_mutex());
  if (listener()) listener()();
}

BOOL WINAPI on_console_event(DWORD event) {
  wait_for_saves();
  // A program that does not watch (roundtool) ends as Windows ends it, only
  // never in the middle of a save.
  if (!watching.load()) return FALSE;
  const EndCause cause = cause_of(event);
  note(cause);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  ::Sleep(kProgramsOwnEnd_ms);
  end_at_once(cause, 1);
}

// The window procedure SDL gave the window, which sees every message but
// the session's end.
WNDPROC sdl_procedure = nullptr;

// Asked whether the session may end, the editor agrees: its unsaved round
// is kept once the session does end, with the same last words as after
// SIGTERM, before Windows ends the process.
LRESULT CALLBACK session_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_QUERYENDSESSION) return TRUE;
  if (message == WM_ENDSESSION && w) {
    note(EndCause::kTerminate);
    end_at_once(EndCause::kTerminate, 0);
  }
  return ::CallWindowProcW(sdl_procedure, window, message, w, l);
}

}  // namespace

EndRequestsHeld::EndRequestsHeld() {
  static std::once_flag once;
  std::call_once(once, [] { ::SetConsoleCtrlHandler(on_console_event, TRUE); });
  if (saving_thread.load() != ::GetCurrentThreadId()) {
    save_mutex().lock();
    saving_thread = ::GetCurrentThreadId();
  }
  ++saves_held;
  static_cast<void>(previous_);
}

EndRequestsHeld::~EndRequestsHeld() {
  if (--saves_held == 0) {
    saving_thread = 0;
    save_mutex().unlock();
  }
}

// Windows sends no SIGXFSZ: a write past a quota fails as on a full disk.
void ignore_file_size_signal() {}

void watch_end_signals() {
  if (watching.exchange(true)) return;
  wake_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

int end_signal_fd() { return -1; }

// A file or a console is waited on as it is; a pipe, which Windows cannot
// wait on, is looked at until it has bytes or has ended.
bool await_readable_or_end_request(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  const DWORD type = handle == INVALID_HANDLE_VALUE ? FILE_TYPE_UNKNOWN : ::GetFileType(handle);
  if (type == FILE_TYPE_CHAR) {
    const HANDLE both[2] = {handle, wake_event};
    return ::WaitForMultipleObjects(wake_event ? 2 : 1, both, FALSE, INFINITE) == WAIT_OBJECT_0;
  }
  if (type != FILE_TYPE_PIPE) return true;
  for (;;) {
    DWORD available = 0;
    if (!::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0) return true;
    if (end_signalled()) return false;
    if (wake_event) ::WaitForSingleObject(wake_event, kPipeLook_ms);
    else ::Sleep(kPipeLook_ms);
  }
}

void set_end_request_listener(std::function<void()> function) {
  const std::lock_guard<std::mutex> lock(listener_mutex());
  listener() = std::move(function);
}

void watch_session_end(void* native_window) {
  const auto window = static_cast<HWND>(native_window);
  sdl_procedure = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(session_procedure)));
}

bool end_signalled() { return request.load() != 0; }

EndCause end_signal_cause() {
  const int noted = request.load();
  return noted == 0 ? EndCause::kTerminate : static_cast<EndCause>(noted - 1);
}

// Windows forks no process for a dialog.
void disown_end_requests_in_child() {}
bool in_forked_child() { return false; }

void wait_for_ever() {
  for (;;) ::Sleep(INFINITE);
}

}  // namespace platform
