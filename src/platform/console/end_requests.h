// Requests to end the program that come from outside its menus: the
// window's close button, the signals a desktop or a terminal sends (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT) and a display that went away. The program logic decides
// what happens to the round; the platform only tells it and waits.
#pragma once

#include <array>
#include <csignal>
#include <functional>
#include <string>

namespace platform {

enum class EndCause { kTerminate, kHangUp, kInterrupt, kQuit, kWindowGone, kDisplayLost };

// The signals a desktop or a terminal sends to end a program (Ctrl+C and
// Ctrl+\ among them), all treated alike.
inline constexpr std::array<int, 4> kEndSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// kEndSignals as a set, for a mask that holds them back.
sigset_t end_signal_set();

// Thrown by the key wait when the program must end now.
struct ForcedEnd {
  EndCause cause;
  std::string message;  // one line for standard error, or empty
};

// Whether the screen and the window can still be shut down as after the
// confirmed quit; false once the connection to the display is gone.
bool display_usable(EndCause cause);

// Catches kEndSignals from now on. Their handler only notes the signal and
// writes one byte to a pipe, so that a key wait blocked on that pipe wakes
// up; the key wait then throws ForcedEnd. SIGXFSZ is ignored as well
// (ignore_file_size_signal).
void watch_end_signals();
// A write past the file size limit (ulimit -f) then fails with EFBIG, as a
// full disk fails a write, instead of ending the program in the middle of a
// save.
void ignore_file_size_signal();
// The pipe's end that turns readable once such a signal came; -1 before
// watch_end_signals.
int end_signal_fd();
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

// The program's last words when it is ended where no exception can travel
// (inside a display library's callback): keeps what must not be lost and
// gives the exit status. Without a handler, `status_if_unhandled`. Said
// once: a second thread that ends at once meanwhile (a signal and a lost
// display together) waits for the first to end the process.
void set_last_words(std::function<int(EndCause)> handler);
[[noreturn]] void end_at_once(EndCause cause, int status_if_unhandled);

// For a child process forked to show a dialog (the program's copy, not the
// program): the end signals get their default back and no last words are
// said there. Async-signal-safe, as code between fork and exit must be.
void disown_end_requests_in_child();
// Whether this process is such a child, which says nothing on its own.
bool in_forked_child();

}  // namespace platform
