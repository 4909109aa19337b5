// The background editor end to end: cursor wrap-around, every rule of the
// slot table with the pictures it draws in the upper block, the tile line
// and the lower block, deletion, the cell display after a move, and the
// bytes a later save writes.
#include <gtest/gtest.h>

#include "support/editor_keys.h"

namespace {

using namespace editor_keys;

constexpr int kWall = 8;

// --- Moves ------------------------------------------------------------------

class BackgroundMove : public testing::TestWithParam<MoveCase> {};

TEST_P(BackgroundMove, FrameStepsAndWraps) {
  const MoveCase& c = GetParam();
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(dir, kBackgroundEditor + c.keys);
  EXPECT_EQ(same_below_menu(run.screen, moved_screen(kBackground, c.row, c.column)), "");
}

INSTANTIATE_TEST_SUITE_P(
    BackgroundEditor, BackgroundMove,
    testing::Values(MoveCase{"UpOnRowZeroWrapsToRowSix", "8", 6, 0},
                    MoveCase{"DownOnRowSixWrapsToRowZero", repeat("2", 7), 0, 0},
                    MoveCase{"LeftOnColumnZeroWrapsToColumnEighteen", "4", 0, 18},
                    MoveCase{"RightOnColumnEighteenWrapsToColumnZero", repeat("6", 19), 0, 0},
                    MoveCase{"DownAndRight", "226", 2, 1},
                    MoveCase{"BottomRightCorner", "84", 6, 18},
                    MoveCase{"UnknownKeysAreIgnored", "2a5+\b\x1b" "7", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Placement and deletion ---------------------------------------------------

using Draw = void (*)(platform::Framebuffer&, int x, int row);

// What a case expects drawn in its cell's column, over the title.
void nothing(platform::Framebuffer&, int, int) {}
void erase_upper(platform::Framebuffer& s, int x, int row) {
  fill(s, x, upper_y(row), x + 31, upper_y(row) + 31, 0);
}
void erase_tile_line(platform::Framebuffer& s, int x, int row) {
  fill(s, x, tile_y(row), x + 31, tile_y(row) + 7, 0);
}
void erase_lower(platform::Framebuffer& s, int x, int row) {
  fill(s, x, lower_y(row), x + 31, lower_y(row) + 15, 0);
}
template <int kGlyph>
void tile_and_erased_lower(platform::Framebuffer& s, int x, int row) {
  put_tile(s, x, tile_y(row), kGlyph);
  erase_lower(s, x, row);
}
template <int kGlyph>
void tile_only(platform::Framebuffer& s, int x, int row) {
  put_tile(s, x, tile_y(row), kGlyph);
}
void ladder(platform::Framebuffer& s, int x, int row) {
  put_tile(s, x, tile_y(row), 5);
  put_tile(s, x, tile_y(row) + 8, 6);
  put_tile(s, x, tile_y(row) + 16, 6);
}
void wall(platform::Framebuffer& s, int x, int row) {
  for (int piece = 0; piece < 4; ++piece) put_tile(s, x, upper_y(row) + 8 * piece, kWall);
  put_tile(s, x, tile_y(row), 1);
}
template <Draw kFirst, Draw kThen>
void both(platform::Framebuffer& s, int x, int row) {
  kFirst(s, x, row);
  kThen(s, x, row);
}

struct PlaceCase {
  const char* name;
  int row;
  int column;
  std::string keys;  // at the cell, from slot 0
  std::uint8_t back;
  std::uint8_t backmove;
  Draw pictures;
  Texts panel;
};

Texts name_only(const char* name) { return {{456, 372, name}}; }
Texts bridge_panel(const char* digit) {
  return {{456, 372, "DARI"}, {456, 380, "First move?"}, {456, 388, "0.L 1.R .."}, {544, 388, digit}};
}

class BackgroundPlace : public testing::TestWithParam<PlaceCase> {};

// After the keys, Enter and a save: the cell's column shows exactly what the
// case draws, the rest of the screen is the title with the strip (on the
// bottom row too, whose lower block would reach into it), the panel shows
// the case's texts, and the saved round differs from the empty one only in
// the cell's `back` and `backmove`.
TEST_P(BackgroundPlace, DrawsAndStoresByTheSlotTable) {
  const PlaceCase& c = GetParam();
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(
      dir, kBackgroundEditor + move_to(kBackground, c.row, c.column) + c.keys + kLeaveAndSave);
  platform::Framebuffer expected = title_screen();
  back_strip(expected, -1);
  c.pictures(expected, cell_x(c.column), c.row);
  panel(expected, c.panel);
  EXPECT_EQ(same_below_menu(run.screen, expected), "");

  const Bytes saved = dir.read("round.1");
  ASSERT_EQ(saved.size(), 931u);
  RoundData want{};
  want[c.row][c.column].back = c.back;
  want[c.row][c.column].backmove = c.backmove;
  EXPECT_EQ(round_diff(parse_round(saved), want), "");
}

const Texts kEmptyPanel{};

INSTANTIATE_TEST_SUITE_P(
    BackgroundEditor, BackgroundPlace,
    testing::Values(
        // Slot 0 and the roads: glyph on the tile line, lower block erased.
        PlaceCase{"BlankDrawsGlyphZero", 1, 2, place(0), 0, 0, tile_and_erased_lower<0>,
                  name_only("BLANK")},
        PlaceCase{"RoadSlot1", 2, 0, place(1), 1, 0, tile_and_erased_lower<1>, name_only("GILL")},
        PlaceCase{"RoadSlot2", 2, 4, place(2), 2, 0, tile_and_erased_lower<2>, name_only("GILL")},
        PlaceCase{"RoadSlot3", 3, 7, place(3), 3, 0, tile_and_erased_lower<3>, name_only("GILL")},
        PlaceCase{"RoadSlot4", 4, 11, place(4), 4, 0, tile_and_erased_lower<4>, name_only("GILL")},
        PlaceCase{"RoadSlot9", 5, 18, place(9), 9, 0, tile_and_erased_lower<9>, name_only("GILL")},
        // Over an old wall the upper block is erased first.
        PlaceCase{"RoadOverWallErasesUpperBlock", 3, 5, place(kWall) + place(1), 1, 0,
                  both<erase_upper, tile_and_erased_lower<1>>, name_only("GILL")},
        PlaceCase{"BlankOverWallErasesUpperBlock", 2, 9, place(kWall) + place(0), 0, 0,
                  both<erase_upper, tile_and_erased_lower<0>>, name_only("BLANK")},
        // The ladder: its own lower pieces instead of the lower-block step.
        PlaceCase{"Ladder", 2, 3, place(5), 5, 0, ladder, name_only("SADARI")},
        PlaceCase{"LadderOverWall", 4, 6, place(kWall) + place(5), 5, 0, both<erase_upper, ladder>,
                  name_only("SADARI")},
        PlaceCase{"LadderRefusedOnRowZero", 0, 4, place(5), 0, 0, nothing, kEmptyPanel},
        PlaceCase{"LadderRefusedOnRowSixKeepsRoad", 6, 8, place(2) + place(5), 2, 0, tile_only<2>,
                  kEmptyPanel},
        // The bridge asks its first move and stores the digit as typed.
        PlaceCase{"BridgeStoresTypedMove", 1, 1, place(7, {"5"}), 7, 5, tile_and_erased_lower<7>,
                  bridge_panel("5")},
        PlaceCase{"BridgeOverWall", 5, 2, place(kWall) + place(7, {"1"}), 7, 1,
                  both<erase_upper, tile_and_erased_lower<7>>, bridge_panel("1")},
        PlaceCase{"BridgeAnswerEditedBeforeEnter", 3, 3, place(7, {"x4\b9"}), 7, 9,
                  tile_and_erased_lower<7>, bridge_panel("9")},
        // The wall: four upper pieces and a road piece; the lower block stays.
        PlaceCase{"Wall", 2, 12, place(kWall), 8, 0, wall, name_only("BYUCK")},
        PlaceCase{"WallRefusedOnRowZero", 0, 10, place(kWall), 0, 0, nothing, kEmptyPanel},
        PlaceCase{"WallOnRowSix", 6, 17, place(kWall), 8, 0, wall, name_only("BYUCK")},
        // Anything placed over a bridge sets its first move back to 0.
        PlaceCase{"WallOverBridge", 4, 1, place(7, {"3"}) + place(kWall), 8, 0,
                  both<tile_and_erased_lower<7>, wall>, name_only("BYUCK")},
        PlaceCase{"LadderOverBridge", 1, 14, place(7, {"3"}) + place(5), 5, 0, ladder,
                  name_only("SADARI")},
        PlaceCase{"RoadOverBridge", 5, 13, place(7, {"6"}) + place(4), 4, 0, tile_and_erased_lower<4>,
                  name_only("GILL")},
        PlaceCase{"BlankOverBridge", 3, 15, place(7, {"2"}) + place(0), 0, 0, tile_and_erased_lower<0>,
                  name_only("BLANK")},
        // Slot 6 and the white slots place nothing; only the panel is erased.
        PlaceCase{"Slot6KeepsRoad", 2, 6, place(3) + place(6), 3, 0, tile_and_erased_lower<3>,
                  kEmptyPanel},
        PlaceCase{"Slot10KeepsBridge", 1, 5, place(7, {"4"}) + place(10), 7, 4,
                  tile_and_erased_lower<7>, kEmptyPanel},
        PlaceCase{"Slot11KeepsWall", 3, 0, place(kWall) + place(11), 8, 0, wall, kEmptyPanel},
        PlaceCase{"Slot12OnBlank", 4, 16, place(12), 0, 0, nothing, kEmptyPanel},
        PlaceCase{"Slot13OnBlank", 6, 0, place(13), 0, 0, nothing, kEmptyPanel},
        // On the bottom row nothing is filled below the tile line.
        PlaceCase{"BlankOnRowSix", 6, 1, place(0), 0, 0, tile_only<0>, name_only("BLANK")},
        PlaceCase{"RoadOnRowSix", 6, 2, place(9), 9, 0, tile_only<9>, name_only("GILL")},
        PlaceCase{"BridgeOnRowSix", 6, 3, place(7, {"0"}), 7, 0, tile_only<7>, bridge_panel("0")},
        PlaceCase{"RoadOverWallOnRowSix", 6, 4, place(kWall) + place(1), 1, 0,
                  both<erase_upper, tile_only<1>>, name_only("GILL")},
        // Deletion: the tile line black, the lower block too, the upper block
        // only over a wall; placing slot 0 instead draws glyph 0.
        PlaceCase{"DeleteWall", 3, 9, place(kWall) + ".", 0, 0,
                  both<erase_upper, both<erase_tile_line, erase_lower>>, name_only("BLANK")},
        PlaceCase{"DeleteBlank", 1, 8, ".", 0, 0, both<erase_tile_line, erase_lower>,
                  name_only("BLANK")},
        PlaceCase{"DeleteBridge", 2, 10, place(7, {"5"}) + ".", 0, 0,
                  both<erase_tile_line, erase_lower>, name_only("BLANK")},
        PlaceCase{"DeleteWallOnRowSix", 6, 11, place(kWall) + ".", 0, 0,
                  both<erase_upper, erase_tile_line>, name_only("BLANK")},
        PlaceCase{"DeleteWithAWhiteSlotSelected", 5, 7, place(1) + select_slot(12) + ".", 0, 0,
                  both<erase_tile_line, erase_lower>, name_only("BLANK")}),
    [](const auto& info) { return std::string(info.param.name); });

// --- What the frame and the panel show while the editor runs -------------

struct RefusalCase {
  const char* name;
  int row;
  int slot;
};

class BackgroundRefusal : public testing::TestWithParam<RefusalCase> {};

// A refused placement leaves the empty panel as its only trace; the frame
// is back on and the slot still inverted.
TEST_P(BackgroundRefusal, LeavesOnlyTheErasedPanel) {
  const RefusalCase& c = GetParam();
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(
      dir, kBackgroundEditor + move_to(kBackground, c.row, 3) + select_slot(c.slot) + "0");
  EXPECT_EQ(run.status, 3);
  platform::Framebuffer expected = title_screen();
  back_strip(expected, c.slot);
  back_frame(expected, c.row, 3);
  panel(expected, {});
  EXPECT_EQ(same_below_menu(run.screen, expected), "");
}

INSTANTIATE_TEST_SUITE_P(BackgroundEditor, BackgroundRefusal,
                         testing::Values(RefusalCase{"LadderOnRowZero", 0, 5},
                                         RefusalCase{"LadderOnRowSix", 6, 5},
                                         RefusalCase{"WallOnRowZero", 0, 8},
                                         RefusalCase{"Slot6", 2, 6},
                                         RefusalCase{"Slot10", 4, 10},
                                         RefusalCase{"Slot13", 5, 13}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bridge question is asked with the frame off: the panel shows its three
// texts and the block cursor of the answer field, and nothing is drawn in
// the cell yet.
TEST(BackgroundEditor, BridgeQuestionWaitsWithTheFrameOff) {
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(dir, kBackgroundEditor + "2" + select_slot(7) + "0");
  EXPECT_EQ(run.status, 3);
  platform::Framebuffer expected = title_screen();
  back_strip(expected, 7);
  panel(expected, {{456, 372, "DARI"}, {456, 380, "First move?"}, {456, 388, "0.L 1.R .."}});
  fill(expected, 544, 388, 551, 395, 1);
  EXPECT_EQ(same_below_menu(run.screen, expected), "");
}

// A placement puts the frame back at the same cell; the cursor does not move.
TEST(BackgroundEditor, PlacementKeepsTheCursorOnTheCell) {
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(dir, kBackgroundEditor + "26" + place(kWall));
  platform::Framebuffer expected = title_screen();
  back_strip(expected, 0);
  wall(expected, cell_x(1), 1);
  back_frame(expected, 1, 1);
  panel(expected, name_only("BYUCK"));
  EXPECT_EQ(same_below_menu(run.screen, expected), "");
}

// --- Cell display after a move -------------------------------------------------

// A round whose row 1 holds every kind of `back`, with item fields that the
// background editor's display must not show.
Bytes crafted_round() {
  RoundData round{};
  const std::uint8_t backs[] = {0, 1, 4, 9, 5, 7, 7, 8, 6, 10, 255, 2, 3};
  for (int c = 0; c < static_cast<int>(std::size(backs)); ++c) {
    round[1][c] = RoundCell{backs[c], 0, 21, 3, 1, 12, 40};
  }
  round[1][5].backmove = 1;
  round[1][6].backmove = 200;
  return round_file(round);
}

struct DisplayCase {
  const char* name;
  int column;
  Texts panel;
};

class BackgroundCellDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(BackgroundCellDisplay, NamesTheTileUnderTheCursor) {
  const DisplayCase& c = GetParam();
  const EditorDir dir;
  dir.write("crafted", crafted_round());
  // Onto row 1 from above, then along it: every key is a move.
  const e2e::Run run =
      e2e::run_editor(dir, load_round("crafted") + kBackgroundEditor + move_to(kBackground, 1, c.column));
  platform::Framebuffer expected;
  panel(expected, c.panel);
  EXPECT_EQ(e2e::same_region(run.screen, expected, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom), "");
}

INSTANTIATE_TEST_SUITE_P(
    BackgroundEditor, BackgroundCellDisplay,
    testing::Values(DisplayCase{"Blank", 0, name_only("BLANK")},
                    DisplayCase{"Road1", 1, name_only("GILL")},
                    DisplayCase{"Road4", 2, name_only("GILL")},
                    DisplayCase{"Road9", 3, name_only("GILL")},
                    DisplayCase{"Road2", 11, name_only("GILL")},
                    DisplayCase{"Road3", 12, name_only("GILL")},
                    DisplayCase{"Ladder", 4, name_only("SADARI")},
                    DisplayCase{"BridgeShowsMoveWithoutQuestion", 5,
                                {{456, 372, "DARI"}, {456, 388, "0.L 1.R .."}, {544, 388, "1"}}},
                    DisplayCase{"BridgeWithThreeDigitMove", 6,
                                {{456, 372, "DARI"}, {456, 388, "0.L 1.R .."}, {544, 388, "200"}}},
                    DisplayCase{"Wall", 7, name_only("BYUCK")},
                    DisplayCase{"LadderLowerPieceCodeIsEmpty", 8, {}},
                    DisplayCase{"CodeTenIsEmpty", 9, {}},
                    DisplayCase{"Code255IsEmpty", 10, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first move typed at the question comes back in a later cell display.
TEST(BackgroundEditor, PlacedBridgeShowsItsMoveAfterAMove) {
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(dir, kBackgroundEditor + "226" + place(7, {"5"}) + "64");
  platform::Framebuffer expected;
  panel(expected, {{456, 372, "DARI"}, {456, 388, "0.L 1.R .."}, {544, 388, "5"}});
  EXPECT_EQ(e2e::same_region(run.screen, expected, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom), "");
}

// --- Fields the background editor does not own -----------------------------

// Every placement rule and deletion over cells holding items, walls among
// them, keeps every item field; erasing a wall's upper block paints over the
// item's picture but not over its fields.
TEST(BackgroundEditor, NeverChangesItemFields) {
  RoundData round{};
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 19; ++c) {
      round[r][c] = RoundCell{0, 0, static_cast<std::uint8_t>(r + 1), static_cast<std::uint8_t>(1 + c % 13),
                              static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(30 + r),
                              static_cast<std::uint8_t>(100 + c)};
    }
  }
  round[2][0].back = kWall;
  const EditorDir dir;
  dir.write("items", round_file(round));
  std::string keys = load_round("items") + kBackgroundEditor + "22" + place(1);  // over the wall
  for (int slot = 0; slot < 14; ++slot) keys += "6" + place(slot, slot == 7 ? std::vector<std::string>{"8"} : std::vector<std::string>{});
  keys += "2" + place(kWall) + "." + "8888" + place(kWall) + place(5) + "." + place(7, {"3"}) + ".";
  const e2e::Run run = e2e::run_editor(dir, keys + kLeaveAndSave);
  EXPECT_EQ(e2e::region_is(run.screen, 16, upper_y(2), 47, upper_y(2) + 31, 0), "");

  const RoundData saved = parse_round(dir.read("round.1"));
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 19; ++c) {
      RoundCell items_only = saved[r][c];
      items_only.back = round[r][c].back;
      items_only.backmove = round[r][c].backmove;
      EXPECT_EQ(describe(items_only), describe(round[r][c])) << "row " << r << " column " << c;
    }
  }
  EXPECT_EQ(saved[2][0].back, 1);
  EXPECT_EQ(saved[2][8].back, 7);
  EXPECT_EQ(saved[2][8].backmove, 8);
}

}  // namespace
