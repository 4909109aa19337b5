// What differs between the real window and the headless mode: presenting
// the framebuffer, reading keys and making tones. All drawing is shared.
#pragma once

#include <optional>
#include <string_view>

#include "platform/console/dialog.h"
#include "platform/console/framebuffer.h"
#include "platform/console/key_set.h"
#include "platform/console/pointer.h"

namespace platform {

// The session recorder and the paced replay (session_recording.cpp) wrap
// a backend and forward each operation: one added here is forwarded there.
class Backend {
 public:
  virtual ~Backend() = default;

  // Throws ProgramExit when the display cannot be opened.
  virtual void open() = 0;
  virtual void close() = 0;
  // Shows the framebuffer; called only when it changed since the last call.
  virtual void present(const Framebuffer& screen) = 0;
  // Blocks until the next key code that getch returns (extended keys come
  // as two codes: 0, then the scan code). std::nullopt when the key source
  // has ended for good. Throws WindowClosed when the user closes the window
  // and close_confirmed() agrees, ForcedEnd (end_requests.h) on an end
  // signal or a lost display.
  virtual std::optional<int> next_key() = 0;
  // The next key code or pointer event, in the order they happened; a
  // backend without a pointer gives keys only.
  virtual std::optional<Input> next_input() {
    const std::optional<int> key = next_key();
    if (!key) return std::nullopt;
    return Input{*key};
  }
  // The keys the reader that waits acts on (services.h, ReaderKeys); a
  // backend whose keyboard is its own alone ignores them.
  virtual void set_reader_keys(const KeySet&) {}
  virtual void tone(unsigned freq_hz) = 0;
  virtual void silence() = 0;
  virtual void wait(unsigned delay_ms) = 0;
  // Lets `delay_ms` pass while the backend keeps up with its own events (a
  // window redraws, its close button works); what the user types meanwhile
  // is dropped. For a replay's pauses; idle(0) between its inputs keeps up
  // with the events that came meanwhile.
  virtual void idle(unsigned delay_ms) { wait(delay_ms); }
  virtual void text_mode() = 0;
  // The window's title bar; a backend without one ignores it, and says so,
  // so that no title is composed for nobody.
  virtual void set_title(std::string_view) {}
  // Shows a message where a person sees it without a terminal (a desktop
  // launcher's start): a native message box that waits for its button. A
  // backend with no one to show it to does nothing.
  virtual void message_box(std::string_view /*text*/) {}
  virtual bool shows_title() const { return false; }
  // Text is typed into a field from now on (true) or no longer (false): a
  // backend whose keyboard is shown only on request (a phone's) shows it.
  virtual void text_entry(bool /*on*/) {}
  // A native dialog; a backend without one answers std::nullopt.
  virtual DialogAnswer ask(const Dialog&) { return std::nullopt; }
};

}  // namespace platform
