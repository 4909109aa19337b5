#include "platform/browser/browser_keys.h"

#include <algorithm>
#include <iterator>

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
    {"Enter", 13},
    {"NumpadEnter", 13},
    {"Backspace", 8},
    {"Tab", 9},
    {"Escape", 27},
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
    {"ArrowUp", kExtendedKey | 72},
    {"ArrowLeft", kExtendedKey | 75},
    {"ArrowRight", kExtendedKey | 77},
    {"ArrowDown", kExtendedKey | 80},
    {"Home", kExtendedKey | 71},
    {"End", kExtendedKey | 79},
    {"PageUp", kExtendedKey | 73},
    {"PageDown", kExtendedKey | 81},
    {"Insert", kExtendedKey | 82},
    {"Delete", kExtendedKey | 83},
    {"F1", kExtendedKey | 59},
    {"F2", kExtendedKey | 60},
    {"F3", kExtendedKey | 61},
    {"F4", kExtendedKey | 62},
    {"F5", kExtendedKey | 63},
    {"F6", kExtendedKey | 64},
    {"F7", kExtendedKey | 65},
    {"F8", kExtendedKey | 66},
    {"F9", kExtendedKey | 67},
    {"F10", kExtendedKey | 68},
    {"F12", kExtendedKey | 134},
};

constexpr int kFirstControlCode = 1;  // Ctrl-A

int letter_index(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;
}

// Ctrl with a letter of the user's layout, or of the key's place ("KeyQ")
// where the layout has no Latin letter there.
int control_letter_code(std::string_view code, std::string_view key) {
  if (key.size() == 1 && letter_index(key[0]) >= 0) return kFirstControlCode + letter_index(key[0]);
  if (code.size() == 4 && code.starts_with("Key") && letter_index(code[3]) >= 0) {
    return kFirstControlCode + letter_index(code[3]);
  }
  return kNotForEditor;
}

bool is_printable_ascii(char c) { return c >= 32 && c <= 126; }

}  // namespace

int key_codes(std::string_view code, std::string_view key, int modifiers) {
  const auto* mapping = std::find_if(std::begin(kKeyMappings), std::end(kKeyMappings),
                                     [&](const KeyMapping& m) { return m.code == code; });
  if (mapping != std::end(kKeyMappings)) return mapping->codes;
  if (modifiers & kMeta) return kNotForEditor;
  const bool ctrl = (modifiers & kCtrl) != 0;
  const bool alt = (modifiers & kAlt) != 0;  // Ctrl-Alt is AltGr on some hosts
  if (ctrl && !alt) return control_letter_code(code, key);
  // Only ASCII has a code of its own on the editor's console.
  if (key.size() == 1 && is_printable_ascii(key[0])) return static_cast<unsigned char>(key[0]);
  return kNotForEditor;
}

}  // namespace platform::browser_keys
