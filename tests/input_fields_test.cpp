// The number and file-name fields run in-process on a key script: what they
// return, what they leave on the screen and where the block cursor stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "prompts/input_fields.h"
#include "support/harness.h"

namespace {

using e2e::kBackspace;
using e2e::kEnter;
using e2e::kEsc;

// Both values leave room around the field, because field_shows also reads the columns left of it
// and the pixel rows just above and below. At x = 104 the longest check here, 27 cells, ends at
// 104 + 8 * 27 + 7 = 327, well inside the 639 limit.
constexpr int kFieldX = 104;
constexpr int kFieldY = 40;

// The field's result, or nothing when the keys ran out with it still open.
using Result = std::optional<int>;

// The field comes in as a callable because it may only start once the backend holding its keys is
// installed. That backend stays installed after the return, so callers can still look at the
// screen the field left. Each call installs a new one, which keeps keys and pixels of one case out
// of the next.
template <typename Field>
Result run_field(const std::string& keys, Field field) {
  platform::install(std::make_unique<platform::HeadlessBackend>(e2e::Bytes(keys.begin(), keys.end())));
  try {
    return field();
  } catch (const platform::InputEnded&) {
    // Running out of keys is how a test sees a field that is still open: the exception ends the
    // wait, and the screen stays as it was at that moment, cursor included.
    return std::nullopt;
  }
}

Result number_field(const std::string& keys, int maxlen) {
  return run_field(keys, [&] { return prompts::InputNumber(kFieldX, kFieldY, maxlen); });
}

// The buffer is both the field's input and its output. Filling it with zeros first wipes the
// previous case's name and also supplies the terminator, since the memcpy copies only the
// characters of `start`; `start` must therefore be shorter than the buffer.
Result name_field(const std::string& start, const std::string& keys, int maxlen) {
  prompts::inputfname.fill('\0');
  std::memcpy(prompts::inputfname.data(), start.data(), start.size());
  return run_field(keys, [&] { return prompts::InputFileName(kFieldX, kFieldY, maxlen); });
}

std::string field_name() { return prompts::inputfname.data(); }

// The field row shows `text` from the field's left edge, then the block
// cursor when the field is open, then black up to `cells` cells.
std::string field_shows(const std::string& text, bool cursor, int cells) {
  // Returns the first difference found, or an empty string. Each later check runs only while
  // `diff` is empty, so the first message is not overwritten.
  const platform::Framebuffer& s = platform::screen();
  std::string diff = e2e::text_at(s, kFieldX, kFieldY, text);
  // For an open field showing "12" the cursor cell starts at 104 + 16 = 120, and the part that
  // must be black starts at 128. Once the field is closed, the black part starts at 120 itself, so
  // a cursor left behind is reported.
  const int cursor_x = kFieldX + 8 * static_cast<int>(text.size());
  if (diff.empty() && cursor) diff = e2e::region_is(s, cursor_x, kFieldY, cursor_x + 7, kFieldY + 7, 1);
  const int rest_x = cursor_x + (cursor ? 8 : 0);
  if (diff.empty()) diff = e2e::region_is(s, rest_x, kFieldY, kFieldX + 8 * cells + 7, kFieldY + 7, 0);
  // Left of the field and the rows above and below it stay black.
  if (diff.empty()) diff = e2e::region_is(s, 0, kFieldY, kFieldX - 1, kFieldY + 7, 0);
  // One pixel row on each side over the full width is enough to catch a glyph or cursor drawn a
  // line too high or too tall.
  if (diff.empty()) diff = e2e::region_is(s, 0, kFieldY - 1, 639, kFieldY - 1, 0);
  if (diff.empty()) diff = e2e::region_is(s, 0, kFieldY + 8, 639, kFieldY + 8, 0);
  return diff;
}

// `shown` is the text as typed, not the value: "007" returns 7 but stays "007" on the screen. An
// empty `result` means the field was still waiting when the keys ended.
struct NumberCase {
  const char* what;
  std::string keys;
  int maxlen;
  Result result;
  std::string shown;
};

TEST(InputNumber, KeyTable) {
  const std::string ext_left = e2e::left_arrow();
  const NumberCase cases[] = {
      {"Enter on an empty field does nothing", std::string(1, kEnter), 3, std::nullopt, ""},
      {"one digit", std::string("7") + kEnter, 1, 7, "7"},
      {"a single 0", std::string("0") + kEnter, 1, 0, "0"},
      {"leading zeros", std::string("007") + kEnter, 3, 7, "007"},
      {"three digits", std::string("999") + kEnter, 3, 999, "999"},
      {"Backspace removes the last digit", std::string("12") + kBackspace + "3" + kEnter, 2, 13, "13"},
      {"Backspace on an empty field does nothing",
       std::string(2, kBackspace) + "5" + kEnter, 1, 5, "5"},
      {"Backspace back to empty, then Enter does nothing",
       std::string("42") + kBackspace + kBackspace + kEnter, 2, std::nullopt, ""},
      {"a full field refuses digits", std::string("1234"), 3, std::nullopt, "123"},
      {"a full field still takes Enter", std::string("1234") + kEnter, 3, 123, "123"},
      {"a full field still takes Backspace", std::string("12") + kBackspace + "9" + kEnter, 1, 9, "9"},
      {"Esc is ignored", std::string(1, kEsc) + "5" + kEsc + kEnter, 1, 5, "5"},
      {"non-digits are refused, the neighbours of 0 and 9 too",
       std::string("/:.- a") + "4" + kEnter, 2, 4, "4"},
      {"an extended key gives nothing", ext_left + "6" + kEnter, 2, 6, "6"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The field has to run before field_shows, which reads the screen it left. The cursor is
    // expected exactly when there is no result. With maxlen 3, a full "123" and its cursor end at
    // x = 135 and the check goes on to 151, so a fourth digit would be noticed.
    EXPECT_EQ(number_field(c.keys, c.maxlen), c.result);
    EXPECT_EQ(field_shows(c.shown, !c.result.has_value(), c.maxlen + 2), "");
  }
}

// `result` is 1 after Enter and 0 after Esc. Esc does not bring back the starting name, so `name`
// holds the edits in both cases.
struct NameCase {
  const char* what;
  std::string start;
  std::string keys;
  int maxlen;
  Result result;
  std::string name;  // inputfname afterwards, also what the field shows
};

TEST(InputFileName, KeyTable) {
  // An extended key arrives as a 0 and then its scan code. The 0 lies below '!' and is refused,
  // but 72, 75, 77 and 80 are also the character codes of H, K, M and P.
  const std::string arrows =
      e2e::extended(72) + e2e::extended(75) + e2e::extended(77) + e2e::extended(80);
  const NameCase cases[] = {
      {"Enter keeps the starting name", "round.1", std::string(1, kEnter), 20, 1, "round.1"},
      {"Enter on an empty field does nothing", "", std::string(1, kEnter), 20, std::nullopt, ""},
      {"Backspace down to nothing, then Enter does nothing", "ab",
       std::string(3, kBackspace) + kEnter, 20, std::nullopt, ""},
      {"Backspace then a character", "round.1", std::string(1, kBackspace) + "2" + kEnter, 20, 1,
       "round.2"},
      {"Esc closes with 0 and keeps the edited text", "round.1",
       std::string(1, kBackspace) + "x" + kEsc, 20, 0, "round.x"},
      {"Esc on an empty field closes it", "", std::string(1, kEsc), 20, 0, ""},
      {"space is refused", "a", std::string(" b ") + kEnter, 20, 1, "ab"},
      {"the printable range ends at ! and ~", "", std::string("\x1f!~\x7f") + kEnter, 20, 1, "!~"},
      {"codes above 126 are refused", "", std::string("\x80\xff") + "z" + kEnter, 20, 1, "z"},
      {"the arrows' scan codes enter H K M P", "", arrows + kEnter, 20, 1, "HKMP"},
      {"a full field refuses characters", "", std::string(22, 'q'), 20, std::nullopt,
       std::string(20, 'q')},
      {"a full field still takes Backspace and Enter", "", std::string(21, 'q') + kBackspace + "r" + kEnter,
       20, 1, std::string(19, 'q') + "r"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(name_field(c.start, c.keys, c.maxlen), c.result);
    EXPECT_EQ(field_name(), c.name);
    EXPECT_EQ(field_shows(c.name, !c.result.has_value(), c.maxlen + 2), "");
  }
}

TEST(InputFileName, LongStartingNameIsShownWholeAndRefusesUntilBelowMaxlen) {
  const std::string start = "a-starting-name-of-25-chr";
  // The counts below depend on this length: five Backspaces lead to exactly 20, and 27 cells cover
  // the text, its cursor and the cells after it.
  ASSERT_EQ(start.size(), 25u);
  // Shown whole, with the cursor after it; a character is refused.
  EXPECT_EQ(name_field(start, "x", 20), std::nullopt);
  EXPECT_EQ(field_name(), start);
  EXPECT_EQ(field_shows(start, true, 27), "");
  // Down to 20 characters a character is still refused; at 19 it is taken.
  const std::string keys = std::string(5, kBackspace) + "x" + kBackspace + "yz" + kEnter;
  // name_field puts the 25 characters back, so this run does not build on the one above. Five
  // Backspaces leave 20 and x is refused; one more leaves 19, y is taken as the 20th, z is refused
  // and Enter returns 1.
  EXPECT_EQ(name_field(start, keys, 20), 1);
  EXPECT_EQ(field_name(), start.substr(0, 19) + "y");
  // Still 27 cells, although only 20 characters remain: the cells of the deleted characters and of
  // the first cursor must have been blacked out.
  EXPECT_EQ(field_shows(field_name(), false, 27), "");
}

TEST(InputFields, CursorIsTheCellAtTheCountFilledWhite) {
  // Exactly the 8 x 8 cell: nothing left of it, right of it, above or below.
  EXPECT_EQ(number_field("12", 3), std::nullopt);
  const platform::Framebuffer& s = platform::screen();
  const int cursor_x = kFieldX + 16;
  EXPECT_EQ(e2e::region_is(s, cursor_x, kFieldY, cursor_x + 7, kFieldY + 7, 1), "");
  EXPECT_EQ(e2e::region_is(s, cursor_x + 8, kFieldY - 1, 639, kFieldY + 8, 0), "");
  EXPECT_EQ(e2e::region_is(s, cursor_x, kFieldY - 1, cursor_x + 7, kFieldY - 1, 0), "");
  EXPECT_EQ(e2e::region_is(s, cursor_x, kFieldY + 8, cursor_x + 7, kFieldY + 8, 0), "");
  EXPECT_EQ(e2e::text_at(s, kFieldX, kFieldY, "12"), "");
}

TEST(InputFields, BothLeaveTheFillAtColourZero) {
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which == 0 ? "number field" : "file-name field");
    // The two fields are closed in different ways, the number field by Enter and the file-name
    // field by Esc.
    const Result result = which == 0 ? number_field(std::string("5") + kEnter, 1)
                                     : name_field("round.1", std::string(1, kEsc), 20);
    // Only a field that returned has run its closing steps; one cut off by the end of the keys
    // would say nothing about the setting it leaves.
    ASSERT_TRUE(result.has_value());
    // White pixels put there without touching the fill setting; a bar with
    // the setting the field left must turn them black.
    auto bits = platform::screen().bits();
    // The end of the range is exclusive, so this covers rows 300 to 307, the same rows as the bar
    // below, whose corners are inclusive. They lie far below the field's own rows, 40 to 47.
    std::fill(bits.begin() + 300 * platform::kRowBytes, bits.begin() + 308 * platform::kRowBytes, 0xFF);
    // The bar draws with whatever fill is set. Had the cursor's white fill been left on, these
    // rows would stay white and the check would fail.
    platform::bar(0, 300, 639, 307);
    EXPECT_EQ(e2e::region_is(platform::screen(), 0, 300, 639, 307, 0), "");
  }
}

}  // namespace
