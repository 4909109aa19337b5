// The console's key codes for SDL's key events: one table from scancodes to
// the codes a DOS console's getch returns, Ctrl with a letter, and the
// printable characters of the host's layout.
#pragma once

#include <SDL.h>

#include <deque>

namespace platform {

// The codes of the keys pressed, in the order getch hands them out.
class ConsoleKeys {
 public:
  bool empty() const { return codes_.empty(); }
  int take();
  void clear();

  void on_key(const SDL_Keysym& key);
  void on_text(const char* text);
  // A key that the window used for itself: the character it may print
  // does not reach the editor either.
  void on_key_kept_by_window();

 private:
  std::deque<int> codes_;
  bool swallow_next_text_ = false;
};

}  // namespace platform
