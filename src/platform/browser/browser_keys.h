// The browser's keyboard events turned into the codes a DOS console's getch
// returns, as the window does with SDL's keys. Plain C++, so that the table
// is tested natively too.
#pragma once

#include <string_view>

#include "platform/console/key_codes.h"
#include "platform/console/key_set.h"

namespace platform::browser_keys {

// A result is a key table's entry, as the window's table holds them.
using keys::kExtendedKey;
// The event is not for the editor: the browser keeps it (F11, the Alt and
// Cmd shortcuts, Ctrl with the arrows and the like).
inline constexpr int kNotForEditor = -1;

// KeyboardEvent's modifier flags, as the page passes them.
inline constexpr int kCtrl = 1;
inline constexpr int kAlt = 2;
inline constexpr int kShift = 4;
inline constexpr int kMeta = 8;

// `code` is KeyboardEvent.code (the key's place), `key` KeyboardEvent.key
// (what it means on the user's layout).
int key_codes(std::string_view code, std::string_view key, int modifiers);

// Whether a key_codes result is one of `keys`, the waiting reader's.
bool reader_takes(const KeySet& keys, int codes);

}  // namespace platform::browser_keys
