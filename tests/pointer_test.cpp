// The mouse: a click on a menu answer answers it, a click on a cell moves
// the frame, a click on a slot selects it, a double click places, the wheel
// steps the slot; each gives the very screen and round that its keys give.
#include <gtest/gtest.h>

#include <climits>

#include <random>
#include <string>

#include "editors/background_editor.h"
#include "editors/item_editor.h"
#include "editors/palette.h"
#include "pictures/pictures.h"
#include "round/grid.h"
#include "shell/menu_pointer.h"
#include "support/editor_keys.h"
#include "support/input_script.h"

namespace {

using namespace input_script;
using editor_keys::repeat;
using rounds::CellPlace;
using rounds::RoundCell;

constexpr const char* kMainMenu = "1.file 2.edit 0.quit";
constexpr const char* kFileMenu = "1.load background 2.save background 0.quit";
constexpr const char* kEditMenu = "1.background 2.item 0.quit";
constexpr const char* kQuitQuestion = "Are you sure? 0.Yes 1.No";

struct AnswerCase {
  const char* prompt;
  int x;
  int y;
  std::optional<char> answer;
};

TEST(MenuPointer, AnswerTextsStandForTheirDigits) {
  const AnswerCase cases[] = {
      {kMainMenu, 16, 5, '1'},          {kMainMenu, 63, 12, '1'},
      {kMainMenu, 64, 8, std::nullopt},  // the space between two answers
      {kMainMenu, 72, 8, '2'},          {kMainMenu, 175, 8, '0'},
      {kMainMenu, 176, 8, std::nullopt},  // past the last answer: the field
      {kMainMenu, 20, 4, std::nullopt},  {kMainMenu, 20, 13, std::nullopt},
      {kMainMenu, 15, 8, std::nullopt},
      {kFileMenu, 64, 8, '1'},  // the space inside "1.load background"
      {kFileMenu, 151, 8, '1'},         {kFileMenu, 152, 8, std::nullopt},
      {kFileMenu, 160, 8, '2'},         {kFileMenu, 16 + 8 * 36, 8, '0'},
      {kEditMenu, 111, 8, '1'},         {kEditMenu, 120, 8, '2'},
      {kQuitQuestion, 16, 8, std::nullopt},  // "Are you sure?" answers nothing
      {kQuitQuestion, 127, 8, std::nullopt}, {kQuitQuestion, 128, 8, '0'},
      {kQuitQuestion, 167, 8, '0'},     {kQuitQuestion, 176, 8, '1'},
      {kQuitQuestion, 207, 8, '1'},     {kQuitQuestion, 208, 8, std::nullopt},
      {"a1.b 2.c", 24, 8, std::nullopt},  // a digit and point inside a word
  };
  for (const AnswerCase& c : cases) {
    EXPECT_EQ(shell::answer_at(c.prompt, 16, 5, c.x, c.y), c.answer)
        << c.prompt << " at (" << c.x << ", " << c.y << ")";
  }
}

TEST(MenuPointer, OnlyAPlainPressAnswers) {
  const Pointer on_quit{PointerKind::kPress, 130, 8, 0};
  EXPECT_EQ(shell::answer_pressed(kMainMenu, 16, 5, on_quit), '0');
  for (const PointerKind kind : {PointerKind::kDoublePress, PointerKind::kWheel}) {
    EXPECT_EQ(shell::answer_pressed(kMainMenu, 16, 5, Pointer{kind, 130, 8, 1}), std::nullopt);
  }
}

TEST(EditorPointer, EveryPixelOfACellsColumnOfPicturesIsThatCell) {
  const struct {
    int x;
    int y;
    CellPlace cell;
  } cases[] = {
      {16, 0, {0, 0}},     {47, 41, {0, 0}},   {48, 41, {0, 1}},  {16, 42, {1, 0}},
      {300, 200, {3, 8}},  {623, 377, {6, 18}}, {16, 322, {6, 0}}, {16, 321, {5, 0}},
      {15, 100, rounds::kNoCell},  {624, 100, rounds::kNoCell}, {100, 378, rounds::kNoCell},
      {639, 399, rounds::kNoCell},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rounds::cell_at_point(c.x, c.y), c.cell) << "(" << c.x << ", " << c.y << ")";
  }
}

// A point of any int, as a hand-made event may give, is answered without
// overflow: beyond the edges of the screen there is no cell.
TEST(EditorPointer, PointsFarOffThePictureAreNoCell) {
  for (const int x : {INT_MIN, -1, 100, INT_MAX}) {
    for (const int y : {INT_MIN, INT_MAX - 13, INT_MAX}) {
      EXPECT_EQ(rounds::cell_at_point(x, y), rounds::kNoCell) << "(" << x << ", " << y << ")";
      EXPECT_EQ(rounds::cell_at_point(y, x), rounds::kNoCell) << "(" << y << ", " << x << ")";
    }
  }
}

TEST(EditorPointer, SlotsAreTheStripsSquares) {
  const struct {
    int x;
    int y;
    int slot;
  } cases[] = {
      {0, 368, 0}, {31, 399, 0}, {32, 368, 1}, {447, 399, 13}, {448, 380, -1}, {10, 367, -1},
      {639, 399, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editors::slot_at_point(c.x, c.y), c.slot) << "(" << c.x << ", " << c.y << ")";
  }
}

// Where to click: the middle of an answer's first character, of a cell's
// tile line, of a slot.
Script click_answer(const char* prompt, const std::string& answer) {
  const auto column = std::string(prompt).find(answer);
  return press(16 + 8 * static_cast<int>(column) + 3, 8);
}
int cell_px(int column) { return rounds::cell_x(column) + 16; }
int cell_py(int row) { return rounds::cell_y(row) + 4; }
Script click_cell(int row, int column) { return press(cell_px(column), cell_py(row)); }
Script double_click_cell(int row, int column) { return double_click(cell_px(column), cell_py(row)); }
Script click_slot(int slot) { return press(32 * slot + 16, 384); }

// The move keys from one cell to another, without wrapping.
std::string moves(CellPlace from, CellPlace to) {
  const int rows = to.row - from.row;
  const int columns = to.column - from.column;
  return repeat(rows < 0 ? "8" : "2", std::abs(rows)) + repeat(columns < 0 ? "4" : "6", std::abs(columns));
}

const Script kClicksToBackground =
    click_answer(kMainMenu, "2.edit") + click_answer(kEditMenu, "1.background");
const Script kClicksToItem = click_answer(kMainMenu, "2.edit") + click_answer(kEditMenu, "2.item");
constexpr CellPlace kBackgroundStart{0, 0};
constexpr CellPlace kItemStart{1, 0};

struct GestureCase {
  const char* name;
  Script gestures;
  std::string keys;  // what the gestures stand for
};

std::vector<GestureCase> gesture_cases() {
  const std::string right = e2e::right_arrow();
  const std::string left = e2e::left_arrow();
  const std::string to_background = editor_keys::kBackgroundEditor;
  const std::string to_item = editor_keys::kItemEditor;
  return {
      {"menu clicks open the background editor", kClicksToBackground, to_background},
      {"a click replaces a digit typed before", keys("3") + click_answer(kMainMenu, "2.edit"), "2\r"},
      {"a double click on 0.quit does not confirm the quit",
       double_click(130, 8) + click_answer(kQuitQuestion, "1.No"), "0\r1\r"},
      {"text that is no answer answers nothing",
       press(66, 8) + press(20, 13) + press(200, 8) + click_answer(kMainMenu, "0.quit") +
           press(20, 8),
       "0\r"},
      {"a click on a cell moves the frame", kClicksToBackground + click_cell(2, 5),
       to_background + moves(kBackgroundStart, {2, 5})},
      {"a click on the top and on the bottom of a cell's pictures",
       kClicksToBackground + press(rounds::cell_x(3) + 31, rounds::upper_block_y(4)) +
           press(rounds::cell_x(7), rounds::cell_y(2) + 23),
       to_background + moves(kBackgroundStart, {4, 3}) + moves({4, 3}, {2, 7})},
      {"a click on a slot selects it", kClicksToBackground + click_slot(3) + click_slot(12) + click_slot(12),
       to_background + repeat(right, 3) + repeat(left, 5)},
      {"a double click on a cell places the slot there",
       kClicksToBackground + click_slot(3) + double_click_cell(2, 5),
       to_background + repeat(right, 3) + moves(kBackgroundStart, {2, 5}) + "0"},
      {"the pointer waits while the bridge's question is open",
       kClicksToBackground + click_slot(7) + double_click_cell(4, 1) + click_cell(0, 0) + wheel(1) +
           click_slot(2) + click_answer(kMainMenu, "0.quit") + keys("1\r"),
       to_background + repeat(right, 7) + moves(kBackgroundStart, {4, 1}) + "0" + "1\r"},
      {"a press on the frame's own cell changes nothing",
       kClicksToItem + keys("0") + wheel(2) + keys("0" "1\r" "7\r" "300\r") +
           click_cell(kItemStart.row, kItemStart.column),
       to_item + "0" + right + right + "0" + "1\r7\r300\r"},
      {"a double press on another cell only moves",
       kClicksToBackground + click_cell(1, 1) + Script{Pointer{PointerKind::kDoublePress, cell_px(2), cell_py(1), 0}},
       to_background + moves(kBackgroundStart, {1, 2})},
      {"the wheel steps the slot", kClicksToBackground + wheel(2) + wheel(-3) + wheel(-1),
       to_background + repeat(right, 2) + repeat(left, 4)},
      {"an item placed by the mouse asks its questions",
       kClicksToItem + wheel(-1) + double_click_cell(3, 3) + keys("5\r3\r"),
       to_item + left + moves(kItemStart, {3, 3}) + "0" + "5\r3\r"},
      {"the item editor takes no click on row 0, the panel or the margins",
       kClicksToItem + click_cell(0, 4) + press(500, 380) + press(630, 100) + press(450, 390),
       to_item},
      {"a session saved with clicks",
       kClicksToItem + click_slot(1) + double_click_cell(6, 18) + keys("1\r") + keys("\r") +
           click_answer(kEditMenu, "0.quit") + click_answer(kMainMenu, "1.file") +
           click_answer(kFileMenu, "2.save background") + keys("\r") +
           click_answer(kFileMenu, "0.quit") + click_answer(kMainMenu, "0.quit") +
           click_answer(kQuitQuestion, "0.Yes"),
       to_item + right + moves(kItemStart, {6, 18}) + "0" + "1\r" + "\r0\r1\r2\r\r0\r0\r0\r"},
  };
}

TEST(EditorPointer, EachGestureGivesTheScreenAndRoundOfItsKeys) {
  for (const GestureCase& c : gesture_cases()) {
    SCOPED_TRACE(c.name);
    const e2e::WorkDir by_pointer;
    const e2e::WorkDir by_keys;
    const Outcome pointer = run_script(by_pointer, c.gestures);
    const Outcome typed = run_script(by_keys, keys(c.keys));
    EXPECT_EQ(pointer.status, typed.status);
    EXPECT_TRUE(pointer.screen == typed.screen) << "the screens differ";
    EXPECT_TRUE(pointer.round == typed.round) << "the rounds differ";
    EXPECT_EQ(by_pointer.exists("round.1"), by_keys.exists("round.1"));
    if (by_keys.exists("round.1")) {
      EXPECT_EQ(by_pointer.read("round.1"), by_keys.read("round.1"));
    }
  }
}

// Random inputs for one editor: keys it reads (Enter now and then, which
// leaves it or ends a question), arrows, presses and double presses anywhere
// (also off the picture, which the window never sends) and wheel turns.
Script random_mix(std::mt19937& random, int count) {
  const std::string editor_keys_used = "0123456789.\r";
  Script script;
  for (int i = 0; i < count; ++i) {
    const unsigned roll = random() % 10;
    const int x = static_cast<int>(random() % 760) - 60;
    const int y = static_cast<int>(random() % 520) - 60;
    if (roll < 3) {
      const char key = editor_keys_used[random() % editor_keys_used.size()];
      script.emplace_back(static_cast<int>(key));
    } else if (roll < 4) {
      script = script + keys(random() % 2 ? e2e::left_arrow() : e2e::right_arrow());
    } else if (roll < 6) {
      script.emplace_back(Pointer{PointerKind::kPress, x, y, 0});
    } else if (roll < 9) {
      script.emplace_back(Pointer{PointerKind::kDoublePress, x, y, 0});
    } else {
      script.emplace_back(Pointer{PointerKind::kWheel, 0, 0, static_cast<int>(random() % 61) - 30});
    }
  }
  return script;
}

// The fields that one editor may change, as bytes of every cell.
std::vector<std::uint8_t> fields(const rounds::RoundData& round, bool item_fields) {
  std::vector<std::uint8_t> bytes;
  for (const auto& row : round) {
    for (const RoundCell& c : row) {
      if (item_fields) {
        bytes.insert(bytes.end(), {c.enuge, c.item, c.itemmove, c.speed, c.amount});
      } else {
        bytes.insert(bytes.end(), {c.back, c.backmove});
      }
    }
  }
  return bytes;
}

// Any mix of keys and pointer events, over a round of random bytes, keeps
// each editor to its own fields (the item editor away from row 0) and ends
// only when the inputs do; the sanitizer build sees any stray access.
TEST(EditorPointer, AnyMixOfKeysAndPointerEventsKeepsEachEditorToItsFields) {
  pictures::backimg = e2e::test_back();
  pictures::backimg.resize(pictures::kBackBytes);
  pictures::itemimg = e2e::test_item();
  pictures::itemimg.resize(pictures::kItemBytes);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    const bool item_editor = seed % 2 == 0;
    e2e::Bytes start(rounds::kRoundFileBytes);
    for (auto& byte : start) byte = static_cast<std::uint8_t>(random() % 16);
    rounds::ApplyRoundBytes(start, rounds::rounddata);
    const rounds::RoundData before = rounds::rounddata;
    std::vector<std::string> titles;
    platform::install(std::make_unique<ScriptedInputs>(random_mix(random, 600), titles));
    try {
      for (;;) item_editor ? editors::EditItem() : editors::EditBack();
    } catch (const platform::InputEnded&) {
    }
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(fields(rounds::rounddata, !item_editor), fields(before, !item_editor));
    if (item_editor) {
      EXPECT_TRUE(rounds::rounddata[0] == before[0]);
    }
    EXPECT_FALSE(titles.empty());
    platform::finish();
  }
}

}  // namespace
