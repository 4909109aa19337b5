#include "platform/browser/browser_keys.h"

#include <algorithm>
#include <iterator>

#include "platform/console/key_codes.h"

namespace platform::browser_keys {
namespace {

struct KeyMapping {
  std::string_view code;
  int codes;
};

// The keypad gives digits and the point whatever the host's Num Lock says,
// because the editor's own Num Lock flag is always on while it runs. F11 is
// missing on purpose: the browser's own full screen is the window's F11.
constexpr KeyMapping kKeyMappings[] = {
    {"Enter", keys::kEnter},
    {"NumpadEnter", keys::kEnter},
    {"Backspace", keys::kBackspace},
    {"Tab", keys::kTab},
    {"Escape", keys::kEscape},
    {"Numpad0", '0'},
    {"Numpad1", '1'},
    {"Numpad2", '2'},
    {"Numpad3", '3'},
    {"Numpad4", '4'},
    {"Numpad5", '5'},
    {"Numpad6", '6'},
    {"Numpad7", '7'},
    {"Numpad8", '8'},
    {"Numpad9", '9'},
    {"NumpadDecimal", '.'},
    {"ArrowUp", keys::extended(keys::scan::kUp)},
    {"ArrowLeft", keys::extended(keys::scan::kLeft)},
    {"ArrowRight", keys::extended(keys::scan::kRight)},
    {"ArrowDown", keys::extended(keys::scan::kDown)},
    {"Home", keys::extended(keys::scan::kHome)},
    {"End", keys::extended(keys::scan::kEnd)},
    {"PageUp", keys::extended(keys::scan::kPageUp)},
    {"PageDown", keys::extended(keys::scan::kPageDown)},
    {"Insert", keys::extended(keys::scan::kInsert)},
    {"Delete", keys::extended(keys::scan::kDelete)},
    {"F1", keys::extended(keys::scan::kF1)},
    {"F2", keys::extended(keys::scan::kF2)},
    {"F3", keys::extended(keys::scan::kF3)},
    {"F4", keys::extended(keys::scan::kF4)},
    {"F5", keys::extended(keys::scan::kF5)},
    {"F6", keys::extended(keys::scan::kF6)},
    {"F7", keys::extended(keys::scan::kF7)},
    {"F8", keys::extended(keys::scan::kF8)},
    {"F9", keys::extended(keys::scan::kF9)},
    {"F10", keys::extended(keys::scan::kF10)},
    {"F12", keys::extended(keys::scan::kF12)},
};

int letter_index(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;
}

// Ctrl with a letter of the user's layout, or of the key's place ("KeyQ")
// where the layout has no Latin letter there.
int control_letter_code(std::string_view code, std::string_view key) {
  if (key.size() == 1 && letter_index(key[0]) >= 0) return keys::kCtrlA + letter_index(key[0]);
  if (code.size() == 4 && code.starts_with("Key") && letter_index(code[3]) >= 0) {
    return keys::kCtrlA + letter_index(code[3]);
  }
  return kNotForEditor;
}

bool is_printable_ascii(char c) { return c >= 32 && c <= 126; }

}  // namespace

int key_codes(std::string_view code, std::string_view key, int modifiers) {
  const bool ctrl = (modifiers & kCtrl) != 0;
  const bool alt = (modifiers & kAlt) != 0;  // Ctrl-Alt is AltGr on some hosts
  // Alt and Cmd make the browser's shortcuts (Alt+Left goes back); a DOS
  // console gave the Alt keys scan codes no reader of the editor acts on.
  if ((modifiers & kMeta) || (alt && !ctrl)) return kNotForEditor;
  const auto* mapping = std::find_if(std::begin(kKeyMappings), std::end(kKeyMappings),
                                     [&](const KeyMapping& m) { return m.code == code; });
  if (mapping != std::end(kKeyMappings)) {
    // Ctrl with an arrow, Home or a function key had scan codes of their own.
    const bool extended = (mapping->codes & kExtendedKey) != 0;
    return extended && ctrl ? kNotForEditor : mapping->codes;
  }
  if (ctrl && !alt) return control_letter_code(code, key);
  // Only ASCII has a code of its own on the editor's console.
  if (key.size() == 1 && is_printable_ascii(key[0])) return static_cast<unsigned char>(key[0]);
  return kNotForEditor;
}

bool reader_takes(const KeySet& keys, int codes) {
  if (codes == kNotForEditor) return false;
  if (codes & kExtendedKey) return keys.has_extended(codes & 0xFF);
  return keys.has_plain(codes);
}

}  // namespace platform::browser_keys
