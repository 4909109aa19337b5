// The browser's keyboard events turned into the codes a DOS console's getch
// returns, as the window does with SDL's keys. Plain C++, so that the table
// is tested natively too.
#pragma once

#include <string_view>

namespace platform::browser_keys {

// A result either is a plain character code or, with this bit set, stands
// for the two codes 0 and the PC scan code in the low byte.
inline constexpr int kExtendedKey = 0x100;
// The event is not for the editor: the browser keeps it (F11, Cmd shortcuts).
inline constexpr int kNotForEditor = -1;

// KeyboardEvent's modifier flags, as the page passes them.
inline constexpr int kCtrl = 1;
inline constexpr int kAlt = 2;
inline constexpr int kShift = 4;
inline constexpr int kMeta = 8;

// `code` is KeyboardEvent.code (the key's place), `key` KeyboardEvent.key
// (what it means on the user's layout).
int key_codes(std::string_view code, std::string_view key, int modifiers);

}  // namespace platform::browser_keys
