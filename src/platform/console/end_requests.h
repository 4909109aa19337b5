// Requests to end the program that come from outside its menus: the
// window's close button, the signals a desktop or a terminal sends (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT; on Windows the console's Ctrl+C, Ctrl+Break,
// close, log-off and shut-down, and the session's end), and a display that
// went away. The program logic decides
// what happens to the round; the platform only tells it and waits.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class EndCause { kTerminate, kHangUp, kInterrupt, kQuit, kWindowGone, kDisplayLost };

// While one lives, the end requests wait: a save, once begun, runs to its
// end before a request that ends the program takes effect, so that it
// cannot leave a temporary file behind or stop between writing over a file
// and putting its old bytes back. (SIGKILL still can; the next save of the
// name removes what it left.)
class EndRequestsHeld {
 public:
  EndRequestsHeld();
  ~EndRequestsHeld();
  EndRequestsHeld(const EndRequestsHeld&) = delete;
  EndRequestsHeld& operator=(const EndRequestsHeld&) = delete;

 private:
  unsigned char previous_[128];  // the host's own record of what was held before
};

// Thrown by the key wait when the program must end now.
struct ForcedEnd {
  EndCause cause;
  std::string message;  // one line for standard error, or empty
};

// Whether the screen and the window can still be shut down as after the
// confirmed quit; false once the connection to the display is gone.
bool display_usable(EndCause cause);

// Catches the end signals (SIGTERM, SIGHUP, SIGINT, SIGQUIT) from now on.
// Their handler only notes the signal and writes one byte to a pipe, so that
// a key wait blocked on that pipe wakes up; the key wait then throws
// ForcedEnd. SIGXFSZ is ignored as well (ignore_file_size_signal). On
// Windows the console's events are caught, and wake the wait the same way.
void watch_end_signals();
// A write past the file size limit (ulimit -f) then fails with EFBIG, as a
// full disk fails a write, instead of ending the program in the middle of a
// save.
void ignore_file_size_signal();
// The pipe's end that turns readable once such a signal came; -1 before
// watch_end_signals (and always on Windows, whose requests come on a
// thread of their own: see set_end_request_listener).
int end_signal_fd();
// Blocks until `fd` has bytes, or its end, to read (true) or an end request
// came (false).
bool await_readable_or_end_request(int fd);
// Called on the thread that brings an end request, where the host has one
// (Windows); a POSIX host never calls it, its signal pipe wakes the waits.
void set_end_request_listener(std::function<void()> listener);
// The host's own window (a Windows HWND) whose messages about the end of
// the session count as end requests; nothing elsewhere.
void watch_session_end(void* native_window);
// Whether such a signal came; throws ForcedEnd when one did.
bool end_signalled();
void throw_if_end_signalled();
// The cause of the signal that came (kTerminate when none did).
EndCause end_signal_cause();

// What the program does when the user asks to close the window: true lets
// the program end, false goes on waiting for the key it waited for. Without
// a handler the close ends the program.
void set_close_handler(std::function<bool()> handler);
bool close_confirmed();
// Told of each close request before the handler decides (the session
// recorder writes it down); none by default.
void set_close_observer(std::function<void()> observer);

// The program's last words when it is ended where no exception can travel
// (inside a display library's callback): keeps what must not be lost and
// gives the exit status. Without a handler, `status_if_unhandled`. Said
// once: a second thread that ends at once meanwhile (a signal and a lost
// display together) waits for the first to end the process.
void set_last_words(std::function<int(EndCause)> handler);
[[noreturn]] void end_at_once(EndCause cause, int status_if_unhandled);

// Blocks the calling thread for good: the second thread that ends at once
// waits there for the first to end the process.
[[noreturn]] void wait_for_ever();

// For a child process forked to show a dialog (the program's copy, not the
// program): the end signals get their default back and no last words are
// said there. Async-signal-safe, as code between fork and exit must be.
void disown_end_requests_in_child();
// Whether this process is such a child, which says nothing on its own.
bool in_forked_child();

}  // namespace platform
