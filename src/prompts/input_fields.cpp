/*
 * Reads a number or a file name key by key, drawing each character and a block cursor in 8-pixel
 * cells. Both fields erase the cursor before they change the text and draw it again at the new
 * end, since it stands in the cell the next character needs. A number is built in a local
 * NumberField, and a pointer's answer is replayed as keys through number_key(); a file name is
 * edited directly in inputfname.
 */
#include "prompts/input_fields.h"

#include <cstring>
#include <string>

#include "platform/console/ignored_keys.h"
#include "platform/console/key_codes.h"
#include "platform/console/services.h"

namespace prompts {

std::array<char, kFileNameBytes> inputfname{};

namespace {

using platform::keys::kBackspace;
using platform::keys::kEnter;
using platform::keys::kEscape;
// Space (32) lies just below the range, so it cannot be typed into a name.
constexpr int kFirstNameCode = 33;
constexpr int kLastNameCode = 126;

constexpr auto kNumberFieldKeys = platform::KeySet{}.plain('0', '9').plain(kBackspace).plain(kEnter);
// An extended key types its scan code where that is a character of a name.
constexpr auto kFileNameKeys = platform::KeySet{}
                                   .plain(kFirstNameCode, kLastNameCode)
                                   .plain(kBackspace)
                                   .plain(kEnter)
                                   .plain(kEscape)
                                   .extended(kFirstNameCode, kLastNameCode);

// The block cursor stands in the cell of the next character.
void paint_cursor(int x, int y, int count, int colour) {
  // With x = 100 and count = 3 the cell spans 124 to 131.
  platform::setfillstyle(platform::kSolidFill, colour);
  platform::bar(x + 8 * count, y, x + 8 * count + 7, y + 7);
}

void erase_cursor(int x, int y, int count) { paint_cursor(x, y, count, 0); }
void draw_cursor(int x, int y, int count) { paint_cursor(x, y, count, 1); }

void echo(int x, int y, int count, char c) {
  const char text[2] = {c, '\0'};
  platform::outtextxy(x + 8 * count, y, text);
}

struct NumberField {
  int x;
  int y;
  int maxlen;
  std::string digits;
};

// One key in a number field; true once Enter ended it.
bool number_key(NumberField& f, int key) {
  const int count = static_cast<int>(f.digits.size());
  // A key that fits no branch, such as Enter on an empty field or a digit beyond maxlen, changes
  // nothing.
  if (key == kBackspace && count > 0) {
    erase_cursor(f.x, f.y, count);
    f.digits.pop_back();
    draw_cursor(f.x, f.y, count - 1);
  } else if (key == kEnter && count > 0) {
    erase_cursor(f.x, f.y, count);
    return true;
  } else if (key >= '0' && key <= '9' && count < f.maxlen) {
    erase_cursor(f.x, f.y, count);
    f.digits.push_back(static_cast<char>(key));
    echo(f.x, f.y, count, static_cast<char>(key));
    draw_cursor(f.x, f.y, count + 1);
  }
  return false;
}

// The keys a pointer's digit stands for: the typed digits taken back, the
// digit and Enter.
void answer_by_pointer(NumberField& f, char digit) {
  while (!f.digits.empty()) number_key(f, kBackspace);
  // The field is empty now, so with maxlen at least 1 the digit fits and Enter is accepted: 12
  // typed, then pointer digit 5, gives 5.
  number_key(f, digit);
  number_key(f, kEnter);
}

// Call only when input holds no key: std::get throws if it holds another alternative.
std::optional<char> pointer_answer(const PointerDigit& pointer_digit, const platform::Input& input) {
  if (!pointer_digit) return std::nullopt;
  return pointer_digit(std::get<platform::Pointer>(input));
}

}  // namespace

int InputNumber(int x, int y, int maxlen) { return InputNumber(x, y, maxlen, nullptr); }

int InputNumber(int x, int y, int maxlen, const PointerDigit& pointer_digit) {
  const platform::ReaderIgnoresF1 f1_free;  // F1 was never a key of a number field
  const platform::ReaderKeys reader_keys(kNumberFieldKeys);
  NumberField field{x, y, maxlen, {}};
  draw_cursor(x, y, 0);
  for (bool done = false; !done;) {
    const platform::Input input = platform::next_input();
    if (const int* key = std::get_if<int>(&input)) {
      done = number_key(field, *key);
    } else if (const std::optional<char> digit = pointer_answer(pointer_digit, input)) {
      answer_by_pointer(field, *digit);
      done = true;
    }
  }
  // Enter needs a digit, so the string is never empty here; up to 9 digits fit a 32-bit int, and
  // beyond its range std::stoi throws.
  return std::stoi(field.digits);
}

int InputFileName(int x, int y, int maxlen) {
  // A starting text always ends inside the buffer, whatever it held.
  inputfname.back() = '\0';
  const platform::ReaderKeys reader_keys(kFileNameKeys);
  int count = static_cast<int>(std::strlen(inputfname.data()));
  const platform::TextEntry text_entry;
  platform::outtextxy(x, y, inputfname.data());
  draw_cursor(x, y, count);
  for (;;) {
    const int key = platform::getch();
    if (key == kBackspace && count > 0) {
      erase_cursor(x, y, count);
      inputfname[--count] = '\0';
      draw_cursor(x, y, count);
    } else if (key == kEnter && count > 0) {
      erase_cursor(x, y, count);
      return 1;
    } else if (key == kEscape) {
      erase_cursor(x, y, count);
      // Esc leaves the edits made so far in inputfname.
      return 0;
    } else if (key >= kFirstNameCode && key <= kLastNameCode && count < maxlen && count + 1 < kFileNameBytes) {
      erase_cursor(x, y, count);
      inputfname[count] = static_cast<char>(key);
      // count + 1 is at most 79, the last index, so the terminator fits whatever maxlen is.
      inputfname[count + 1] = '\0';
      echo(x, y, count, static_cast<char>(key));
      draw_cursor(x, y, ++count);
    }
  }
}

}  // namespace prompts
