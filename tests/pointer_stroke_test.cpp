// Strokes of the mouse in the editors, in-process as the window hands its
// events out: a drag paints every cell it passes, asking the questions once,
// and is one step of undo; Shift+press sets the mark and Shift+drag marks a
// region. Each gives the screen and round of the keys it stands for.
#include <gtest/gtest.h>

#include <string>

#include "round/grid.h"
#include "support/editor_keys.h"
#include "support/input_script.h"

namespace {

using namespace input_script;
using editor_keys::repeat;
using rounds::CellPlace;

const std::string kMark = "\x0b";  // Ctrl+K
const std::string kCopy = "\x03";
const std::string kPaste = "\x16";
const std::string kUndo = "\x1a";
const std::string kRedo = "\x19";

int cell_px(int column) { return rounds::cell_x(column) + 16; }
int cell_py(int row) { return rounds::cell_y(row) + 4; }

Script pointer(PointerKind kind, CellPlace cell, bool shift = false) {
  return {Pointer{kind, cell_px(cell.column), cell_py(cell.row), 0, shift}};
}
Script press_at(CellPlace cell) { return pointer(PointerKind::kPress, cell); }
Script shift_press_at(CellPlace cell) { return pointer(PointerKind::kPress, cell, true); }
Script drag_to(CellPlace cell) { return pointer(PointerKind::kDrag, cell); }
Script release_at(CellPlace cell) { return pointer(PointerKind::kRelease, cell); }
Script off_picture(PointerKind kind) { return {Pointer{kind, -1, -1, 0, false}}; }

// A press, drags through the cells, and the release on the last.
Script stroke(const std::vector<CellPlace>& cells) {
  Script script = press_at(cells.front());
  for (std::size_t i = 1; i < cells.size(); ++i) script = script + drag_to(cells[i]);
  return script + release_at(cells.back());
}

std::string moves(CellPlace from, CellPlace to) {
  const int rows = to.row - from.row;
  const int columns = to.column - from.column;
  return repeat(rows < 0 ? "8" : "2", std::abs(rows)) + repeat(columns < 0 ? "4" : "6", std::abs(columns));
}

// Keypad 0 at each cell in turn, with the answers each time.
std::string placed_at(CellPlace from, const std::vector<CellPlace>& cells, const std::string& answers = "") {
  std::string keys;
  for (const CellPlace cell : cells) {
    keys += moves(from, cell) + "0" + answers;
    from = cell;
  }
  return keys;
}

constexpr CellPlace kBackgroundStart{0, 0};
constexpr CellPlace kItemStart{1, 0};
const std::string kToBackground = editor_keys::kBackgroundEditor;
const std::string kToItem = editor_keys::kItemEditor;

struct StrokeCase {
  const char* name;
  Script gestures;
  std::string keys;  // what the gestures stand for
};

std::vector<StrokeCase> stroke_cases() {
  const std::string right = e2e::right_arrow();
  const std::vector<CellPlace> row_of_three{{2, 3}, {2, 4}, {2, 5}};
  return {
      {"a drag paints the pressed cell and each cell it enters",
       keys(kToBackground + repeat(right, 3)) + stroke(row_of_three),
       kToBackground + repeat(right, 3) + placed_at(kBackgroundStart, row_of_three)},
      {"a quick drag fills the cells between",
       keys(kToBackground + right) + press_at({1, 1}) + drag_to({3, 5}) + release_at({3, 5}),
       kToBackground + right + placed_at(kBackgroundStart, {{1, 1}, {2, 2}, {2, 3}, {3, 4}, {3, 5}})},
      {"the bridge's question is asked once, at the pressed cell",
       keys(kToBackground + repeat(right, 7)) + press_at({4, 1}) + drag_to({4, 2}) + keys("1\r") +
           drag_to({4, 3}) + release_at({4, 3}),
       kToBackground + repeat(right, 7) + placed_at(kBackgroundStart, {{4, 1}, {4, 2}, {4, 3}}, "1\r")},
      {"an item's questions once, every cell answered alike",
       keys(kToItem + repeat(right, 3)) + press_at({2, 2}) + drag_to({3, 2}) + keys("1\r12\r300\r") +
           drag_to({4, 2}) + release_at({4, 2}),
       kToItem + repeat(right, 3) + placed_at(kItemStart, {{2, 2}, {3, 2}, {4, 2}}, "1\r12\r300\r")},
      {"a ladder stroke skips the rows that refuse it",
       keys(kToBackground + repeat(right, 5)) + stroke({{0, 2}, {1, 2}, {2, 2}}),
       kToBackground + repeat(right, 5) + placed_at(kBackgroundStart, {{0, 2}, {1, 2}, {2, 2}})},
      {"a drag within the pressed cell, off the picture or onto row 0 paints nothing",
       keys(kToItem + right) + press_at({3, 3}) +
           Script{Pointer{PointerKind::kDrag, cell_px(3) + 9, cell_py(3) - 20, 0, false}} +
           off_picture(PointerKind::kDrag) + drag_to({0, 3}) + off_picture(PointerKind::kRelease),
       kToItem + right + moves(kItemStart, {3, 3})},
      {"a key ends the stroke",
       keys(kToBackground + right) + press_at({2, 3}) + keys("6") + drag_to({2, 6}) + release_at({2, 6}),
       kToBackground + right + moves(kBackgroundStart, {2, 3}) + "6"},
      {"a drag after the release paints nothing",
       keys(kToBackground + right) + press_at({2, 3}) + release_at({2, 3}) + drag_to({2, 6}),
       kToBackground + right + moves(kBackgroundStart, {2, 3})},
      {"the whole stroke is one step of undo",
       keys(kToBackground + right) + stroke(row_of_three) + keys(kUndo),
       kToBackground + right + placed_at(kBackgroundStart, row_of_three) + repeat(kUndo, 3)},
      {"undo of a stroke leaves the step before it",
       keys(kToBackground + right + "2" + "0") + stroke(row_of_three) + keys(kUndo),
       kToBackground + right + "2" + "0" + placed_at({1, 0}, row_of_three) + repeat(kUndo, 3)},
      {"Shift+press sets the mark at its cell",
       keys(kToBackground) + shift_press_at({3, 4}) + release_at({3, 4}),
       kToBackground + moves(kBackgroundStart, {3, 4}) + kMark},
      {"Shift+drag marks a region, and the region copies",
       keys(kToItem) + shift_press_at({1, 2}) + drag_to({2, 3}) + drag_to({4, 6}) + release_at({4, 6}) +
           keys(kCopy + "2" + kPaste),
       kToItem + moves(kItemStart, {1, 2}) + kMark + moves({1, 2}, {4, 6}) + kCopy + "2" + kPaste},
  };
}

TEST(PointerStroke, EachGivesTheScreenAndRoundOfItsKeys) {
  for (const StrokeCase& c : stroke_cases()) {
    SCOPED_TRACE(c.name);
    const e2e::WorkDir by_pointer;
    const e2e::WorkDir by_keys;
    const Outcome pointed = run_script(by_pointer, c.gestures);
    const Outcome typed = run_script(by_keys, keys(c.keys));
    EXPECT_EQ(pointed.status, typed.status);
    EXPECT_TRUE(pointed.screen == typed.screen) << "the screens differ";
    EXPECT_TRUE(pointed.round == typed.round) << "the rounds differ";
  }
}

// Redo makes the whole stroke again.
TEST(PointerStroke, RedoneWhole) {
  const std::vector<CellPlace> cells{{5, 1}, {5, 2}, {6, 2}};
  const e2e::WorkDir painted_dir;
  const e2e::WorkDir redone_dir;
  const Script paint = keys(kToBackground + e2e::right_arrow()) + stroke(cells);
  const Outcome painted = run_script(painted_dir, paint);
  const Outcome redone = run_script(redone_dir, paint + keys(kUndo + kRedo));
  EXPECT_TRUE(painted.round == redone.round);
}

// The title names the region's size while a mark is set.
TEST(PointerStroke, TheTitleNamesTheRegionsSize) {
  const e2e::WorkDir dir;
  const Outcome outcome = run_script(dir, keys(kToBackground) + shift_press_at({1, 2}) + drag_to({3, 5}));
  ASSERT_FALSE(outcome.titles.empty());
  EXPECT_NE(outcome.titles.back().find(" - region 3 \u00d7 4 - row 3, column 5: "), std::string::npos)
      << outcome.titles.back();
}

}  // namespace
