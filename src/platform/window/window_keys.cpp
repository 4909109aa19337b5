#include "platform/window/window_keys.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// A table entry either is a plain character code or, with this bit set,
// stands for the two codes 0 and the PC scan code in the low byte.
constexpr int kExtendedKey = 0x100;

struct KeyMapping {
  SDL_Scancode scancode;
  int codes;
};

// The keypad gives digits and the point whatever the host's Num Lock says,
// because the editor's own Num Lock flag is always on while it runs.
constexpr KeyMapping kKeyMappings[] = {
    {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_KP_0, '0'},
    {SDL_SCANCODE_KP_1, '1'},
    {SDL_SCANCODE_KP_2, '2'},
    {SDL_SCANCODE_KP_3, '3'},
    {SDL_SCANCODE_KP_4, '4'},
    {SDL_SCANCODE_KP_5, '5'},
    {SDL_SCANCODE_KP_6, '6'},
    {SDL_SCANCODE_KP_7, '7'},
    {SDL_SCANCODE_KP_8, '8'},
    {SDL_SCANCODE_KP_9, '9'},
    {SDL_SCANCODE_KP_PERIOD, '.'},
    {SDL_SCANCODE_UP, kExtendedKey | 72},
    {SDL_SCANCODE_LEFT, kExtendedKey | 75},
    {SDL_SCANCODE_RIGHT, kExtendedKey | 77},
    {SDL_SCANCODE_DOWN, kExtendedKey | 80},
    {SDL_SCANCODE_HOME, kExtendedKey | 71},
    {SDL_SCANCODE_END, kExtendedKey | 79},
    {SDL_SCANCODE_PAGEUP, kExtendedKey | 73},
    {SDL_SCANCODE_PAGEDOWN, kExtendedKey | 81},
    {SDL_SCANCODE_INSERT, kExtendedKey | 82},
    {SDL_SCANCODE_DELETE, kExtendedKey | 83},
    {SDL_SCANCODE_F1, kExtendedKey | 59},
    {SDL_SCANCODE_F2, kExtendedKey | 60},
    {SDL_SCANCODE_F3, kExtendedKey | 61},
    {SDL_SCANCODE_F4, kExtendedKey | 62},
    {SDL_SCANCODE_F5, kExtendedKey | 63},
    {SDL_SCANCODE_F6, kExtendedKey | 64},
    {SDL_SCANCODE_F7, kExtendedKey | 65},
    {SDL_SCANCODE_F8, kExtendedKey | 66},
    {SDL_SCANCODE_F9, kExtendedKey | 67},
    {SDL_SCANCODE_F10, kExtendedKey | 68},
    {SDL_SCANCODE_F12, kExtendedKey | 134},  // F11 is the window's full screen
};

// Indexed by scancode; 0 where the key is not in the table.
constexpr std::array<std::int16_t, SDL_NUM_SCANCODES> make_key_table() {
  std::array<std::int16_t, SDL_NUM_SCANCODES> table{};
  for (const KeyMapping& mapping : kKeyMappings) {
    table[mapping.scancode] = static_cast<std::int16_t>(mapping.codes);
  }
  return table;
}

constexpr auto kKeyTable = make_key_table();

constexpr int kFirstControlCode = 1;  // Ctrl-A

// Ctrl with a letter of the user's layout, or of the key's place where the
// layout has no Latin letter there. -1 for any other key.
int control_letter_code(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;  // Ctrl-Alt is AltGr on some hosts
  if (!ctrl || alt) return -1;
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return kFirstControlCode + (key.sym - SDLK_a);
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return kFirstControlCode + (key.scancode - SDL_SCANCODE_A);
  }
  return -1;
}

bool is_printable_ascii(unsigned char c) { return c >= 32 && c <= 126; }

}  // namespace

int ConsoleKeys::take() {
  const int code = codes_.front();
  codes_.pop_front();
  return code;
}

void ConsoleKeys::clear() { codes_.clear(); }

// A key that the table or the Ctrl rule turns into codes may also send the
// character it prints (a keypad digit with the host's Num Lock on); that
// text event comes right after the key and must not count a second time.
void ConsoleKeys::on_key(const SDL_Keysym& key) {
  swallow_next_text_ = false;
  if (const int codes = kKeyTable[key.scancode]) {
    if (codes & kExtendedKey) codes_.push_back(0);
    codes_.push_back(codes & 0xFF);
    swallow_next_text_ = true;
    return;
  }
  if (const int code = control_letter_code(key); code >= 0) {
    codes_.push_back(code);
    swallow_next_text_ = true;
  }
}

void ConsoleKeys::on_key_kept_by_window() { swallow_next_text_ = true; }

// Printable characters come as typed on the host's layout. Only ASCII has
// a code of its own on the editor's console.
void ConsoleKeys::on_text(const char* text) {
  if (swallow_next_text_) {
    swallow_next_text_ = false;
    return;
  }
  for (const char* c = text; *c; ++c) {
    if (is_printable_ascii(static_cast<unsigned char>(*c))) codes_.push_back(*c);
  }
}

}  // namespace platform
