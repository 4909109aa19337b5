// The region keys of both editors, end to end in the headless mode: the
// mark's corners and Esc, copy, cut, paste cut off at the edges, fill with
// its questions asked once, mirror, each command one step of undo, the rows
// each editor refuses, a copy carried across a load and into the other
// editor, cells drawn as a load draws them, and the keys doing nothing in a
// menu, a field or a question.
#include <gtest/gtest.h>

#include "support/editor_keys.h"

namespace {

using namespace editor_keys;

const std::string kMark = "\x0b";    // Ctrl+K
const std::string kEscape = "\x1b";  // Esc
const std::string kCopy = "\x03";    // Ctrl+C
const std::string kCut = "\x18";     // Ctrl+X
const std::string kPaste = "\x16";   // Ctrl+V
const std::string kFill = "\x06";    // Ctrl+F
const std::string kMirror = "\x12";  // Ctrl+R
const std::string kUndo = "\x1a";    // Ctrl+Z
const std::string kRedo = "\x19";    // Ctrl+Y

// The moves from one cell to another, without wrapping.
std::string go(int from_row, int from_column, int to_row, int to_column) {
  const int rows = to_row - from_row;
  const int columns = to_column - from_column;
  return repeat(rows > 0 ? "2" : "8", std::abs(rows)) + repeat(columns > 0 ? "6" : "4", std::abs(columns));
}

// The fields in file order: back, backmove, enuge, item, itemmove, speed, amount.
constexpr RoundCell kRoad{1, 0, 0, 0, 0, 0, 0};
constexpr RoundCell kLadder{5, 0, 0, 0, 0, 0, 0};
constexpr RoundCell kWall{8, 0, 0, 0, 0, 0, 0};
constexpr RoundCell bridge(std::uint8_t move) { return {7, move, 0, 0, 0, 0, 0}; }
constexpr RoundCell hero(std::uint8_t move) { return {0, 0, 0, 1, move, 0, 0}; }
constexpr RoundCell mira(std::uint8_t move, std::uint8_t speed, std::uint8_t energy) {
  return {0, 0, energy, 3, move, speed, 0};
}
constexpr RoundCell kFire{0, 0, 12, 11, 0, 0, 44};  // energy 12, fire time 300
constexpr RoundCell kCross{0, 0, 0, 12, 0, 0, 0};

RoundCell with_back(RoundCell items, const RoundCell& tile) {
  items.back = tile.back;
  items.backmove = tile.backmove;
  return items;
}

// Runs the keys from the main menu, then saves; the round saved.
RoundData saved_after(const std::string& keys, const EditorDir& dir = EditorDir()) {
  const e2e::Run run = e2e::run_editor(dir, keys + kLeaveAndSave);
  EXPECT_TRUE(dir.exists("round.1")) << run.error_text;
  return parse_round(dir.read("round.1"));
}

// --- Copy and paste --------------------------------------------------------

// In the background editor from (0, 0): a road and a bridge with first move
// 1 over a wall and a ladder, rows 1 and 2, columns 0 and 1, copied.
const std::string kTwoByTwoCopied = go(0, 0, 1, 0) + place(1) + go(1, 0, 1, 1) + place(7, {"1"}) +
                                    go(1, 1, 2, 1) + place(5) + go(2, 1, 2, 0) + place(8) +
                                    go(2, 0, 1, 0) + kMark + go(1, 0, 2, 1) + kCopy;

RoundData two_by_two() {
  RoundData round{};
  round[1][0] = kRoad;
  round[1][1] = bridge(1);
  round[2][0] = kWall;
  round[2][1] = kLadder;
  return round;
}

TEST(RegionKeys, PasteCutOffAtTheEdgesAndRefusedByTheRowRules) {
  const std::string wall_and_ladder_copied = go(0, 17, 2, 0) + kMark + go(2, 0, 2, 1) + kCopy;
  const RoundData saved = saved_after(
      kBackgroundEditor + kTwoByTwoCopied +
      go(2, 1, 5, 18) + kPaste +          // the right and bottom edges cut it to one column
      go(5, 18, 0, 17) + kPaste +         // row 0 takes a road and a bridge
      wall_and_ladder_copied +            // (again from the first copy's cells)
      go(2, 1, 0, 8) + kPaste +           // row 0 takes neither a wall nor a ladder
      go(0, 8, 6, 8) + kPaste +           // row 6 a wall but no ladder
      go(6, 8, 5, 5) + kPaste);           // a ladder on row 5 is taken
  RoundData expected = two_by_two();
  expected[5][18] = kRoad;
  expected[6][18] = kWall;
  expected[0][17] = kRoad;
  expected[0][18] = bridge(1);
  expected[1][17] = kWall;
  expected[1][18] = kLadder;
  expected[6][8] = kWall;
  expected[5][5] = kWall;
  expected[5][6] = kLadder;
  EXPECT_EQ(round_diff(saved, expected), "");
}

// A copy holds all seven fields: the item editor pastes the item fields of
// the cells the background editor copied, and the background editor's paste
// leaves the items where it lands alone.
TEST(RegionKeys, ACopyPastesEachEditorsOwnFields) {
  const std::string items = kItemEditor + go(1, 0, 3, 3) + place(1, {"1"}) + go(3, 3, 4, 4) +
                            place(3, {"1", "12", "300"}) + "\r";
  const std::string tiles_copied = "1\r" + go(0, 0, 3, 3) + place(1) + kMark + go(3, 3, 4, 4) +
                                   kCopy + "\r";
  const std::string item_pastes = "2\r" + go(1, 0, 6, 17) + kPaste + go(6, 17, 2, 0) + kPaste + "\r";
  const std::string tile_paste = "1\r" + go(0, 0, 3, 4) + kPaste;
  const RoundData saved = saved_after(items + tiles_copied + item_pastes + tile_paste);
  RoundData expected{};
  expected[3][3] = with_back(hero(1), kRoad);
  expected[4][4] = mira(1, 12, 44);
  expected[6][17] = hero(1);  // the copy's second row lies past the bottom edge
  expected[2][0] = hero(1);
  expected[3][1] = mira(1, 12, 44);
  expected[3][4] = with_back(RoundCell{}, kRoad);  // the road's copy, (4, 5) blank as copied
  EXPECT_EQ(round_diff(saved, expected), "");
}

// The copy outlives the round it came from: a load replaces the round but
// not the copy.
TEST(RegionKeys, ACopyIsKeptAcrossALoad) {
  const EditorDir dir;
  RoundData other{};
  for (int c = 0; c < rounds::kColumns; ++c) other[6][c] = kRoad;
  other[4][6] = {9, 0, 0, 13, 0, 0, 5};
  dir.write("other", round_file(other));
  const RoundData saved = saved_after(kBackgroundEditor + kTwoByTwoCopied + "\r0\r" +
                                          load_round("other") + kBackgroundEditor +
                                          go(0, 0, 3, 5) + kPaste,
                                      dir);
  RoundData expected = other;
  expected[3][5] = kRoad;
  expected[3][6] = bridge(1);
  expected[4][5] = kWall;
  expected[4][6] = with_back(other[4][6], kLadder);
  EXPECT_EQ(round_diff(saved, expected), "");
}

TEST(RegionKeys, CutCopiesThenClearsAsTheDeletionKey) {
  const RoundData saved = saved_after(kBackgroundEditor + go(0, 0, 1, 0) + place(1) +
                                      go(1, 0, 1, 1) + place(7, {"1"}) + go(1, 1, 2, 1) +
                                      place(5) + go(2, 1, 1, 0) + kMark + go(1, 0, 1, 1) + kCut +
                                      go(1, 1, 4, 10) + kPaste);
  RoundData expected{};
  expected[2][1] = kLadder;
  expected[4][10] = kRoad;
  expected[4][11] = bridge(1);
  EXPECT_EQ(round_diff(saved, expected), "");
}

// --- Fill ---------------------------------------------------------------

TEST(RegionKeys, FillAsksTheQuestionsOnceForEveryCell) {
  // After the three answers the keys are the loop's again: a move and a cross.
  const RoundData saved = saved_after(kItemEditor + go(1, 0, 2, 1) + kMark + go(2, 1, 3, 3) +
                                      select_slot(3) + kFill + "1\r12\r300\r" + "6" +
                                      repeat(e2e::left_arrow(), 3) + place(12));
  RoundData expected{};
  for (int r = 2; r <= 3; ++r) {
    for (int c = 1; c <= 3; ++c) expected[r][c] = mira(1, 12, 44);
  }
  expected[3][4] = kCross;
  EXPECT_EQ(round_diff(saved, expected), "");
}

// The panel shows the placement's name, labels and typed answers, as keypad
// 0 leaves it.
TEST(RegionKeys, FillLeavesThePanelAsAPlacementDoes) {
  const EditorDir fill_dir;
  const EditorDir place_dir;
  const std::string answers = "1\r12\r300\r";
  const e2e::Run filled =
      e2e::run_editor(fill_dir, kItemEditor + kMark + "26" + select_slot(3) + kFill + answers);
  const e2e::Run placed = e2e::run_editor(place_dir, kItemEditor + "26" + select_slot(3) + "0" + answers);
  EXPECT_EQ(e2e::same_region(filled.screen, placed.screen, kPanelLeft, kPanelTop, kPanelRight,
                             kPanelBottom),
            "");
}

// A fill that no cell of the region takes (ladders on row 0) does what a
// refused keypad 0 does: no question, the panel erased, no step of the
// history (the undo after it takes back the road before).
TEST(RegionKeys, AFillNoCellTakesAsksNothingAndIsNoStep) {
  const std::string road = kBackgroundEditor + go(0, 0, 1, 0) + place(1) + "8";
  const EditorDir fill_dir;
  const EditorDir place_dir;
  const e2e::Run filled = e2e::run_editor(fill_dir, road + kMark + "6" + select_slot(5) + kFill);
  const e2e::Run refused = e2e::run_editor(place_dir, road + "6" + select_slot(5) + "0");
  EXPECT_EQ(e2e::same_region(filled.screen, refused.screen, 0, 0, 639, 399), "");
  EXPECT_EQ(round_diff(saved_after(road + kMark + "6" + select_slot(5) + kFill + kUndo), RoundData{}), "");
}

TEST(RegionKeys, FillKeepsToTheRowsOfEachTile) {
  const RoundData saved = saved_after(
      kBackgroundEditor + go(0, 0, 0, 4) + kMark + "8" + select_slot(5) + kFill +  // rows 0..6
      repeat(e2e::left_arrow(), 5) + go(6, 4, 0, 6) + kMark + go(0, 6, 1, 7) + select_slot(7) +
      kFill + "5\r");
  RoundData expected{};
  for (int r = 1; r <= 5; ++r) expected[r][4] = kLadder;
  for (int r = 0; r <= 1; ++r) {
    for (int c = 6; c <= 7; ++c) expected[r][c] = bridge(5);
  }
  EXPECT_EQ(round_diff(saved, expected), "");
}

// --- Mirror -------------------------------------------------------------

TEST(RegionKeys, MirrorOfAnOddWidthTurnsTheBridgesFirstMoves) {
  const RoundData saved = saved_after(kBackgroundEditor + go(0, 0, 3, 0) + place(1) + "6" +
                                      place(7, {"0"}) + "6" + place(7, {"5"}) + kMark +
                                      go(3, 2, 3, 0) + kMirror);
  RoundData expected{};
  expected[3][0] = bridge(5);  // neither left nor right: kept
  expected[3][1] = bridge(1);  // the middle column stays, its move turned
  expected[3][2] = kRoad;
  EXPECT_EQ(round_diff(saved, expected), "");
}

TEST(RegionKeys, MirrorOfAnEvenWidthTurnsTheItemsFirstMoves) {
  const RoundData saved = saved_after(
      kItemEditor + go(1, 0, 4, 10) + place(1, {"1"}) + "6" + place(3, {"0", "3", "4"}) + "66" +
      place(11, {"12", "300"}) + kMark + go(4, 13, 4, 10) + kMirror);
  RoundData expected{};
  expected[4][10] = kFire;
  expected[4][12] = mira(1, 3, 4);
  expected[4][13] = hero(0);
  EXPECT_EQ(round_diff(saved, expected), "");
}

// --- Undo ---------------------------------------------------------------

struct StepCase {
  const char* name;
  std::string before;   // from the main menu, inside an editor
  std::string command;  // the region command, with its answers
};

class OneStepOfHistory : public testing::TestWithParam<StepCase> {};

// Ctrl+Z takes the whole command back and nothing before it; Ctrl+Y makes
// it again whole.
TEST_P(OneStepOfHistory, UndoneAndRedoneWhole) {
  const StepCase& c = GetParam();
  const RoundData without = saved_after(c.before);
  const RoundData with = saved_after(c.before + c.command);
  EXPECT_NE(round_diff(with, without), "") << "the command changed nothing";
  EXPECT_EQ(round_diff(saved_after(c.before + c.command + kUndo), without), "");
  EXPECT_EQ(round_diff(saved_after(c.before + c.command + kUndo + kRedo), with), "");
}

const std::string kBackgroundRow = kBackgroundEditor + "2" + place(1) + "6" + place(7, {"0"}) +
                                   "6" + place(8) + "6" + place(5);
const std::string kItemRow = kItemEditor + "2" + place(1, {"1"}) + "6" + place(13, {"9", "4"}) +
                             "6" + place(12);

INSTANTIATE_TEST_SUITE_P(
    RegionKeys, OneStepOfHistory,
    testing::Values(
        StepCase{"BackgroundCut", kBackgroundRow, kMark + "444" + kCut},
        StepCase{"BackgroundPaste", kBackgroundRow, kMark + "444" + kCopy + "2" + kPaste},
        StepCase{"BackgroundFill", kBackgroundRow, kMark + "44" + "2" + select_slot(7) + kFill + "4\r"},
        StepCase{"BackgroundMirror", kBackgroundRow, kMark + "444" + kMirror},
        StepCase{"ItemCut", kItemRow, kMark + "44" + kCut},
        StepCase{"ItemPaste", kItemRow, kMark + "44" + kCopy + "22" + kPaste},
        StepCase{"ItemFill", kItemRow, kMark + "44" + "8" + select_slot(2) + kFill + "1\r2\r3\r"},
        StepCase{"ItemMirror", kItemRow, kMark + "44" + kMirror}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The mark on the screen -----------------------------------------------

// The corners of the region as the editors draw them: L shapes six pixels
// long, two pixels outside the outline of the frames on its corner cells.
void flip_corners(platform::Framebuffer& s, int left, int top, int right, int bottom) {
  left -= 2;
  top -= 2;
  right += 2;
  bottom += 2;
  for (const auto& [x, y, dx, dy] : {std::array{left, top, 1, 1}, std::array{right, top, -1, 1},
                                     std::array{left, bottom, 1, -1}, std::array{right, bottom, -1, -1}}) {
    for (int i = 0; i < 6; ++i) flip(s, x + dx * i, y);
    for (int i = 1; i < 6; ++i) flip(s, x, y + dy * i);
  }
}

struct MarkCase {
  const char* name;
  const Editor* editor;
  int mark_row;
  int mark_column;
  int frame_row;
  int frame_column;
  // The outline of the frames at the region's top-left and bottom-right
  // cells.
  int left;
  int top;
  int right;
  int bottom;
};

class MarkOnScreen : public testing::TestWithParam<MarkCase> {};

TEST_P(MarkOnScreen, CornersWhileSetAndTheScreenAsBeforeAfterEsc) {
  const MarkCase& c = GetParam();
  const int first = c.editor->first_row;
  const std::string marked = go(first, 0, c.mark_row, c.mark_column) + kMark +
                             go(c.mark_row, c.mark_column, c.frame_row, c.frame_column);
  const EditorDir marked_dir;
  const e2e::Run shown = e2e::run_editor(marked_dir, c.editor->enter + marked);
  platform::Framebuffer expected = moved_screen(*c.editor, c.frame_row, c.frame_column);
  flip_corners(expected, c.left, c.top, c.right, c.bottom);
  EXPECT_EQ(same_below_menu(shown.screen, expected), "");

  // Set again elsewhere, then dropped: not a pixel of either stays.
  const EditorDir dropped_dir;
  const e2e::Run dropped = e2e::run_editor(
      dropped_dir, c.editor->enter + marked + kMark + go(c.frame_row, c.frame_column, first, 0) + kEscape +
                       go(first, 0, c.frame_row, c.frame_column));
  EXPECT_EQ(same_below_menu(dropped.screen, moved_screen(*c.editor, c.frame_row, c.frame_column)), "");
}

INSTANTIATE_TEST_SUITE_P(
    RegionKeys, MarkOnScreen,
    testing::Values(
        // Tile lines of rows 2 and 3, columns 3 to 5: frames from y - 1 to y + 8.
        MarkCase{"BackgroundRegion", &kBackground, 2, 3, 3, 5, cell_x(3), tile_y(2) - 1,
                 cell_x(5) + 31, tile_y(3) + 8},
        // The corner cells of the round, the mark after the frame.
        MarkCase{"BackgroundWholeRound", &kBackground, 6, 18, 0, 0, cell_x(0), tile_y(0) - 1,
                 cell_x(18) + 31, tile_y(6) + 8},
        MarkCase{"BackgroundOneCell", &kBackground, 4, 7, 4, 7, cell_x(7), tile_y(4) - 1,
                 cell_x(7) + 31, tile_y(4) + 8},
        // Upper blocks of rows 1 to 6, frames one pixel outside them.
        MarkCase{"ItemRegion", &kItem, 6, 18, 1, 0, cell_x(0) - 1, upper_y(1) - 1, cell_x(18) + 32,
                 upper_y(6) + 32},
        MarkCase{"ItemOneColumn", &kItem, 2, 9, 5, 9, cell_x(9) - 1, upper_y(2) - 1, cell_x(9) + 32,
                 upper_y(5) + 32}),
    [](const auto& info) { return std::string(info.param.name); });

// Each command drops the mark, and its corners with it: Esc after it
// changes nothing more.
TEST(RegionKeys, EachCommandDropsTheMark) {
  for (const std::string& command : {kCopy, kCut, kPaste, kFill, kMirror}) {
    const EditorDir dir;
    const std::string keys = kBackgroundEditor + "2" + kMark + "2" + command;
    const e2e::Run run = e2e::run_editor(dir, keys + "82");
    const e2e::Run escaped = e2e::run_editor(dir, keys + kEscape + "82");
    EXPECT_EQ(same_below_menu(run.screen, escaped.screen), "") << "command " << int{command[0]};
  }
}

// --- Drawn as a load draws ------------------------------------------------

// A round with a bit of everything: walls with and without items above,
// ladders, bridges, roads and items.
RoundData busy_round() {
  RoundData round{};
  for (int r = 0; r < rounds::kRows; ++r) {
    for (int c = 0; c < rounds::kColumns; ++c) {
      const int k = r * rounds::kColumns + c;
      RoundCell& cell = round[r][c];
      const std::uint8_t tiles[] = {0, 1, 5, 7, 8, 9, 8, 2};
      cell.back = tiles[k % 8];
      if (!rounds::tile_placed_on_row(cell.back, r)) cell.back = 3;
      if (cell.back == 7) cell.backmove = static_cast<std::uint8_t>(k % 2);
      if (r > 0 && k % 3 == 0) cell.item = static_cast<std::uint8_t>(k % 14);
    }
  }
  return round;
}

struct ViewCase {
  const char* name;
  std::string keys;  // from the main menu with the busy round loaded
};

class DrawnAsALoad : public testing::TestWithParam<ViewCase> {};

// After the commands, the round area shows what a load of the round saved
// shows.
TEST_P(DrawnAsALoad, TheRoundArea) {
  const ViewCase& c = GetParam();
  const EditorDir dir;
  dir.write("busy", round_file(busy_round()));
  const e2e::Run edited = e2e::run_editor(dir, load_round("busy") + c.keys + kLeaveAndSave);
  ASSERT_TRUE(dir.exists("round.1")) << edited.error_text;
  const e2e::Run loaded = e2e::run_editor(dir, load_round("round.1"));
  EXPECT_EQ(e2e::same_region(edited.screen, loaded.screen, 16, 18, 623, 361), "");
}

INSTANTIATE_TEST_SUITE_P(
    RegionKeys, DrawnAsALoad,
    testing::Values(
        ViewCase{"BackgroundPasteFillCutMirror",
                 kBackgroundEditor + go(0, 0, 1, 2) + kMark + go(1, 2, 3, 6) + kCopy +
                     go(3, 6, 4, 15) + kPaste + go(4, 15, 0, 9) + kPaste + "8" + kMark +
                     go(6, 9, 5, 11) + select_slot(8) + kFill + kMark + go(5, 11, 2, 0) + kMirror +
                     go(2, 0, 5, 2) + kMark + "22" + kCut + "\r"},
        // An undo and a redo draw a command's cells as it drew them: as the
        // round view does, not as placements.
        ViewCase{"BackgroundCommandsUndoneAndRedone",
                 kBackgroundEditor + go(0, 0, 1, 2) + kMark + go(1, 2, 3, 6) + kCopy + go(3, 6, 4, 15) +
                     kPaste + kUndo + kRedo + go(4, 15, 0, 9) + kPaste + kUndo + "8" + kMark +
                     go(6, 9, 5, 11) + select_slot(8) + kFill + kUndo + kRedo + kMark + go(5, 11, 2, 0) +
                     kMirror + kUndo + kRedo + go(2, 0, 5, 2) + kMark + "22" + kCut + kUndo + "\r"},
        ViewCase{"ItemCommandsUndoneAndRedone",
                 kItemEditor + kMark + go(1, 0, 3, 4) + kCopy + go(3, 4, 5, 16) + kPaste + kUndo + kRedo +
                     go(5, 16, 2, 8) + kMark + "22" + select_slot(13) + kFill + "7\r3\r" + kUndo + kRedo +
                     kMark + go(4, 8, 1, 13) + kMirror + kUndo + kRedo + go(1, 13, 6, 3) + kMark +
                     go(6, 3, 4, 1) + kCut + kUndo + "\r"},
        ViewCase{"ItemPasteFillCutMirror",
                 kItemEditor + kMark + go(1, 0, 3, 4) + kCopy + go(3, 4, 5, 16) + kPaste +
                     go(5, 16, 2, 8) + kMark + "22" + select_slot(13) + kFill + "7\r3\r" + kMark +
                     go(4, 8, 1, 13) + kMirror + go(1, 13, 6, 3) + kMark + go(6, 3, 4, 1) + kCut +
                     "\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Where the keys do nothing ---------------------------------------------

struct IgnoredCase {
  const char* name;
  std::string with_keys;
  std::string without_keys;
};

class RegionKeysIgnored : public testing::TestWithParam<IgnoredCase> {};

// The menus' fields, the file-name field and the editors' questions ignore
// the keys as they always did: screen and saved round as without them.
TEST_P(RegionKeysIgnored, ChangeNothing) {
  const IgnoredCase& c = GetParam();
  const EditorDir with_dir;
  const EditorDir without_dir;
  const e2e::Run with = e2e::run_editor(with_dir, c.with_keys);
  const e2e::Run without = e2e::run_editor(without_dir, c.without_keys);
  EXPECT_EQ(e2e::same_region(with.screen, without.screen, 0, 0, 639, 399), "");
  EXPECT_EQ(with_dir.read("round.1"), without_dir.read("round.1"));
  EXPECT_EQ(with.log, without.log);
}

const std::string kRegionKeys = kMark + kCopy + kPaste + kCut + kFill + kMirror;
const std::string kSave = "1\r2\r" + std::string(20, e2e::kBackspace) + "round.1\r";
const std::string kSaveWithKeys = "1\r2\r" + std::string(20, e2e::kBackspace) + "round" + kRegionKeys + ".1\r";

INSTANTIATE_TEST_SUITE_P(
    RegionKeys, RegionKeysIgnored,
    testing::Values(
        IgnoredCase{"MainMenu", kRegionKeys + "2" + kRegionKeys + "\r" + kRegionKeys + "0\r" + kSave,
                    "2\r0\r" + kSave},
        IgnoredCase{"EditMenu", "2\r" + kRegionKeys + "1" + kRegionKeys + "\r" + "\r0\r" + kSave,
                    "2\r1\r\r0\r" + kSave},
        IgnoredCase{"FileNameField", kBackgroundEditor + place(1) + "\r0\r" + kSaveWithKeys,
                    kBackgroundEditor + place(1) + "\r0\r" + kSave},
        IgnoredCase{"BridgeQuestion",
                    kBackgroundEditor + kMark + "6" + kCopy + select_slot(7) + "0" + kRegionKeys + "1" +
                        kRegionKeys + "\r" + kEscape + kLeaveAndSave,
                    kBackgroundEditor + kMark + "6" + kCopy + select_slot(7) + "01\r" + kEscape +
                        kLeaveAndSave},
        IgnoredCase{"FillQuestions",
                    kItemEditor + kMark + "6" + select_slot(11) + kFill + "1" + kRegionKeys + "2\r" +
                        kRegionKeys + "3\r" + kLeaveAndSave,
                    kItemEditor + kMark + "6" + select_slot(11) + kFill + "12\r3\r" + kLeaveAndSave}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
