#include "platform/window/window_keys.h"

#include <array>
#include <cstdint>

#include "platform/console/key_codes.h"

namespace platform {
namespace {

struct KeyMapping {
  SDL_Scancode scancode;
  int codes;
};

// The keypad gives digits and the point whatever the host's Num Lock says,
// because the editor's own Num Lock flag is always on while it runs.
constexpr KeyMapping kKeyMappings[] = {
    {SDL_SCANCODE_RETURN, keys::kEnter},
    {SDL_SCANCODE_KP_ENTER, keys::kEnter},
    {SDL_SCANCODE_BACKSPACE, keys::kBackspace},
    {SDL_SCANCODE_TAB, keys::kTab},
    {SDL_SCANCODE_ESCAPE, keys::kEscape},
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
    {SDL_SCANCODE_UP, keys::extended(keys::scan::kUp)},
    {SDL_SCANCODE_LEFT, keys::extended(keys::scan::kLeft)},
    {SDL_SCANCODE_RIGHT, keys::extended(keys::scan::kRight)},
    {SDL_SCANCODE_DOWN, keys::extended(keys::scan::kDown)},
    {SDL_SCANCODE_HOME, keys::extended(keys::scan::kHome)},
    {SDL_SCANCODE_END, keys::extended(keys::scan::kEnd)},
    {SDL_SCANCODE_PAGEUP, keys::extended(keys::scan::kPageUp)},
    {SDL_SCANCODE_PAGEDOWN, keys::extended(keys::scan::kPageDown)},
    {SDL_SCANCODE_INSERT, keys::extended(keys::scan::kInsert)},
    {SDL_SCANCODE_DELETE, keys::extended(keys::scan::kDelete)},
    {SDL_SCANCODE_F1, keys::extended(keys::scan::kF1)},
    {SDL_SCANCODE_F2, keys::extended(keys::scan::kF2)},
    {SDL_SCANCODE_F3, keys::extended(keys::scan::kF3)},
    {SDL_SCANCODE_F4, keys::extended(keys::scan::kF4)},
    {SDL_SCANCODE_F5, keys::extended(keys::scan::kF5)},
    {SDL_SCANCODE_F6, keys::extended(keys::scan::kF6)},
    {SDL_SCANCODE_F7, keys::extended(keys::scan::kF7)},
    {SDL_SCANCODE_F8, keys::extended(keys::scan::kF8)},
    {SDL_SCANCODE_F9, keys::extended(keys::scan::kF9)},
    {SDL_SCANCODE_F10, keys::extended(keys::scan::kF10)},
    {SDL_SCANCODE_F12, keys::extended(keys::scan::kF12)},  // F11 is the window's full screen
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

// Ctrl with a letter of the user's layout, or of the key's place where the
// layout has no Latin letter there. -1 for any other key.
int control_letter_code(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;  // Ctrl-Alt is AltGr on some hosts
  if (!ctrl || alt) return -1;
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return keys::kCtrlA + (key.sym - SDLK_a);
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return keys::kCtrlA + (key.scancode - SDL_SCANCODE_A);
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
    if (codes & keys::kExtendedKey) codes_.push_back(keys::kExtendedPrefix);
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
