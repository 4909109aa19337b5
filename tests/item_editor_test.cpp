// The item editor end to end: cursor wrap-around over rows 1 to 6, the
// question flow of every item code with its panel texts and the bytes a
// later save writes, replacement and deletion, the cell display after a
// move, and the fields it leaves alone.
#include <gtest/gtest.h>

#include "support/editor_keys.h"

namespace {

using namespace editor_keys;

// The panel texts of each question: its labels and the answer or value.
Texts move(const std::string& v) {
  return {{456, 380, "First move?"}, {456, 388, "0.L 1.R .."}, {536, 388, v}};
}
Texts speed(const std::string& v) { return {{552, 372, "Speed:"}, {600, 372, v}}; }
Texts energy(const std::string& v) { return {{552, 380, "Enuge:"}, {600, 380, v}}; }
Texts fire_energy(const std::string& v) { return {{456, 380, "Enuge?"}, {512, 380, v}}; }
Texts fire_time(const std::string& v) { return {{456, 388, "Change fire time?"}, {600, 388, v}}; }
Texts box_amount(const std::string& v) { return {{552, 372, "How?"}, {584, 372, v}}; }
Texts box_effect(const std::string& v) {
  return {{456, 380, "+- 0.1.Enuge 2.3.Time"}, {456, 388, "4.5.Score 6.7.cross"}, {616, 388, v}};
}
Texts named(const char* name, std::initializer_list<Texts> questions = {}) {
  Texts all{{456, 372, name}};
  for (const Texts& q : questions) all.insert(all.end(), q.begin(), q.end());
  return all;
}

RoundCell item_fields(std::uint8_t item, std::uint8_t enuge, std::uint8_t itemmove, std::uint8_t speed,
                      std::uint8_t amount) {
  return RoundCell{0, 0, enuge, item, itemmove, speed, amount};
}

// --- Moves ------------------------------------------------------------------

class ItemMove : public testing::TestWithParam<MoveCase> {};

TEST_P(ItemMove, FrameStepsAndWrapsOverRowsOneToSix) {
  const MoveCase& c = GetParam();
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(dir, kItemEditor + c.keys);
  EXPECT_EQ(same_below_menu(run.screen, moved_screen(kItem, c.row, c.column)), "");
}

INSTANTIATE_TEST_SUITE_P(
    ItemEditor, ItemMove,
    testing::Values(MoveCase{"UpOnRowOneWrapsToRowSix", "8", 6, 0},
                    MoveCase{"DownOnRowSixWrapsToRowOne", repeat("2", 6), 1, 0},
                    MoveCase{"LeftOnColumnZeroWrapsToColumnEighteen", "4", 1, 18},
                    MoveCase{"RightOnColumnEighteenWrapsToColumnZero", repeat("6", 19), 1, 0},
                    MoveCase{"UpTwiceSkipsRowZero", "88", 5, 0},
                    MoveCase{"BottomRightCorner", "84", 6, 18},
                    MoveCase{"UnknownKeysAreIgnored", "2 9x\x7f", 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Placement, questions and deletion ---------------------------------------

struct PlaceCase {
  const char* name;
  int row;
  int column;
  std::string keys;  // at the cell, from slot 0
  int glyph;         // drawn in the upper block; -1: erased
  Texts panel;
  RoundCell stored;
};

class ItemPlace : public testing::TestWithParam<PlaceCase> {};

// After the keys, Enter and a save: the upper block shows the glyph, the tile
// line and lower block still show the title, the panel the texts as typed,
// and the saved round differs from the empty one only in the cell's item
// fields.
TEST_P(ItemPlace, AsksStoresAndDraws) {
  const PlaceCase& c = GetParam();
  const EditorDir dir;
  const e2e::Run run =
      e2e::run_editor(dir, kItemEditor + move_to(kItem, c.row, c.column) + c.keys + kLeaveAndSave);
  platform::Framebuffer expected = title_screen();
  item_strip(expected, -1);
  const int x = cell_x(c.column);
  if (c.glyph < 0) {
    fill(expected, x, upper_y(c.row), x + 31, upper_y(c.row) + 31, 0);
  } else {
    put_item(expected, x, upper_y(c.row), c.glyph);
  }
  panel(expected, c.panel);
  EXPECT_EQ(same_below_menu(run.screen, expected), "");

  const Bytes saved = dir.read("round.1");
  ASSERT_EQ(saved.size(), 931u);
  RoundData want{};
  want[c.row][c.column] = c.stored;
  EXPECT_EQ(round_diff(parse_round(saved), want), "");
}

const PlaceCase kMira{"MiraAnswerAbove255KeepsLowByte", 3, 3, place(3, {"1", "12", "300"}), 3,
                      named("MIRA", {move("1"), speed("12"), energy("300")}),
                      item_fields(3, 44, 1, 12, 0)};

INSTANTIATE_TEST_SUITE_P(
    ItemEditor, ItemPlace,
    testing::Values(
        PlaceCase{"Blank", 1, 0, place(0), 0, named("BLANK"), item_fields(0, 0, 0, 0, 0)},
        PlaceCase{"JuingongMoveDigitAsTyped", 2, 1, place(1, {"7"}), 1,
                  named("JUINGONG", {move("7")}), item_fields(1, 0, 7, 0, 0)},
        PlaceCase{"GwesinIsKwesinWhilePlaced", 3, 2, place(2, {"1", "12", "300"}), 2,
                  named("KWESIN", {move("1"), speed("12"), energy("300")}),
                  item_fields(2, 44, 1, 12, 0)},
        kMira,
        PlaceCase{"Hagol", 5, 4, place(4, {"0", "07", "255"}), 4,
                  named("HAGOL", {move("0"), speed("07"), energy("255")}),
                  item_fields(4, 255, 0, 7, 0)},
        PlaceCase{"Dkbb", 6, 5, place(5, {"9", "99", "0"}), 5,
                  named("DKBB", {move("9"), speed("99"), energy("0")}), item_fields(5, 0, 9, 99, 0)},
        PlaceCase{"Flower256WrapsToZero", 1, 6, place(6, {"2", "7", "256"}), 6,
                  named("FLOWER", {move("2"), speed("7"), energy("256")}),
                  item_fields(6, 0, 2, 7, 0)},
        PlaceCase{"GubookAsksNoEnergy", 2, 7, place(7, {"3", "45"}), 7,
                  named("GUBOOK", {move("3"), speed("45")}), item_fields(7, 0, 3, 45, 0)},
        PlaceCase{"Bakge", 3, 8, place(8, {"4", "10", "128"}), 8,
                  named("BAKGE", {move("4"), speed("10"), energy("128")}),
                  item_fields(8, 128, 4, 10, 0)},
        PlaceCase{"Kangsi999", 4, 9, place(9, {"5", "1", "999"}), 9,
                  named("KANGSI", {move("5"), speed("1"), energy("999")}),
                  item_fields(9, 231, 5, 1, 0)},
        PlaceCase{"Bem", 5, 10, place(10, {"6", "0", "077"}), 10,
                  named("BEM", {move("6"), speed("0"), energy("077")}), item_fields(10, 77, 6, 0, 0)},
        PlaceCase{"Fire", 6, 11, place(11, {"255", "999"}), 11,
                  named("FIRE", {fire_energy("255"), fire_time("999")}),
                  item_fields(11, 255, 0, 0, 231)},
        PlaceCase{"Cross", 1, 12, place(12), 12, named("CROSS"), item_fields(12, 0, 0, 0, 0)},
        PlaceCase{"BoxEffectDigitAsTyped", 2, 13, place(13, {"5", "9"}), 13,
                  named("BOX", {box_amount("5"), box_effect("9")}), item_fields(13, 9, 0, 0, 5)},
        // Answers take only digits, at most as many as the question allows.
        PlaceCase{"AnswersIgnoreExtraDigitsAndLetters", 6, 18,
                  place(3, {"\r12", "a345", "x1234"}), 3,
                  named("MIRA", {move("1"), speed("34"), energy("123")}),
                  item_fields(3, 123, 1, 34, 0)},
        // A placement replaces all five item fields.
        PlaceCase{"CrossOverBoxClearsEnergyAndAmount", 4, 14,
                  place(13, {"5", "9"}) + place(12), 12, named("CROSS"), item_fields(12, 0, 0, 0, 0)},
        PlaceCase{"FireOverMiraClearsMoveAndSpeed", 3, 15,
                  place(3, {"1", "12", "30"}) + place(11, {"8", "9"}), 11,
                  named("FIRE", {fire_energy("8"), fire_time("9")}), item_fields(11, 8, 0, 0, 9)},
        PlaceCase{"BlankOverBoxDrawsGlyphZero", 5, 16, place(13, {"5", "9"}) + place(0), 0,
                  named("BLANK"), item_fields(0, 0, 0, 0, 0)},
        // Deletion paints the upper block black and stores what slot 0 does.
        PlaceCase{"DeleteBox", 1, 17, place(13, {"5", "9"}) + ".", -1, named("BLANK"),
                  item_fields(0, 0, 0, 0, 0)},
        PlaceCase{"DeleteEmptyCell", 2, 18, ".", -1, named("BLANK"), item_fields(0, 0, 0, 0, 0)},
        PlaceCase{"DeleteWithBoxSelected", 6, 0, select_slot(13) + ".", -1, named("BLANK"),
                  item_fields(0, 0, 0, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// While a placement asks, the frame is off, nothing is drawn in the cell yet,
// and the panel shows the answers given so far and the next question with
// its block cursor, but not the questions still to come.
TEST(ItemEditor, QuestionsComeOneAfterAnotherWithTheFrameOff) {
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(dir, kItemEditor + select_slot(3) + "0" + "1\r");
  EXPECT_EQ(run.status, 3);
  platform::Framebuffer expected = title_screen();
  item_strip(expected, 3);
  panel(expected, named("MIRA", {move("1"), {{552, 372, "Speed:"}}}));
  fill(expected, 600, 372, 607, 379, 1);
  EXPECT_EQ(same_below_menu(run.screen, expected), "");
}

// After the last answer the glyph is drawn and the frame is back on the cell.
TEST(ItemEditor, PlacementPutsTheFrameBackOnTheCell) {
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(dir, kItemEditor + "6" + place(12));
  platform::Framebuffer expected = title_screen();
  item_strip(expected, 0);
  put_item(expected, cell_x(1), upper_y(1), 12);
  item_frame(expected, 1, 1);
  panel(expected, named("CROSS"));
  EXPECT_EQ(same_below_menu(run.screen, expected), "");
}

// The left arrow on slot 0 selects BOX; the right arrow on 13 selects BLANK.
TEST(ItemEditor, SlotWrapSelectsBoxAndBlank) {
  const EditorDir dir;
  const std::string box = e2e::left_arrow() + "0" + "5\r9\r";
  const std::string blank = e2e::right_arrow() + "0";  // from slot 13
  const e2e::Run run = e2e::run_editor(dir, kItemEditor + box + "6" + blank + kLeaveAndSave);
  RoundData want{};
  want[1][0] = item_fields(13, 9, 0, 0, 5);
  want[1][1] = item_fields(0, 0, 0, 0, 0);
  EXPECT_EQ(round_diff(parse_round(dir.read("round.1")), want), "");
  EXPECT_EQ(e2e::text_at(run.screen, 456, 372, "BLANK"), "");
}

// The panel keeps the digits as typed until the next move, whose cell
// display shows the stored byte.
TEST(ItemEditor, MoveShowsTheStoredLowByte) {
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(dir, kItemEditor + move_to(kItem, kMira.row, kMira.column) +
                                                kMira.keys + "64");
  platform::Framebuffer expected;
  panel(expected, named("MIRA", {move("1"), speed("12"), energy("44")}));
  EXPECT_EQ(e2e::same_region(run.screen, expected, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom), "");
}

TEST(ItemEditor, SecondJuingongKeepsTheFirst) {
  const EditorDir dir;
  e2e::run_editor(dir, kItemEditor + place(1, {"1"}) + move_to(kItem, 4, 9) + place(1, {"0"}) +
                           kLeaveAndSave);
  RoundData want{};
  want[1][0] = item_fields(1, 0, 1, 0, 0);
  want[4][9] = item_fields(1, 0, 0, 0, 0);
  EXPECT_EQ(round_diff(parse_round(dir.read("round.1")), want), "");
}

// --- Cell display after a move -------------------------------------------------

struct DisplayCase {
  const char* name;
  RoundCell cell;  // put in row 2, column 0
  Texts panel;
};

class ItemCellDisplay : public testing::TestWithParam<DisplayCase> {};

// Row 2 of a loaded round holds the cell; the first key moves onto it.
TEST_P(ItemCellDisplay, ShowsNameAndStoredValues) {
  const DisplayCase& c = GetParam();
  RoundData round{};
  round[2][0] = c.cell;
  const EditorDir dir;
  dir.write("crafted", round_file(round));
  const e2e::Run run = e2e::run_editor(dir, load_round("crafted") + kItemEditor + "2");
  platform::Framebuffer expected;
  panel(expected, c.panel);
  EXPECT_EQ(e2e::same_region(run.screen, expected, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom), "");
}

RoundCell loaded(std::uint8_t item) { return RoundCell{8, 3, 201, item, 4, 77, 5}; }

INSTANTIATE_TEST_SUITE_P(
    ItemEditor, ItemCellDisplay,
    testing::Values(
        DisplayCase{"BlankShowsNoFields", loaded(0), named("BLANK")},
        DisplayCase{"Juingong", loaded(1), named("JUINGONG", {move("4")})},
        DisplayCase{"GwesinByItsDisplayName", loaded(2),
                    named("GWESIN", {move("4"), speed("77"), energy("201")})},
        DisplayCase{"Mira", loaded(3), named("MIRA", {move("4"), speed("77"), energy("201")})},
        DisplayCase{"Hagol", loaded(4), named("HAGOL", {move("4"), speed("77"), energy("201")})},
        DisplayCase{"Dkbb", loaded(5), named("DKBB", {move("4"), speed("77"), energy("201")})},
        DisplayCase{"Flower", loaded(6), named("FLOWER", {move("4"), speed("77"), energy("201")})},
        DisplayCase{"GubookShowsNoEnergy", loaded(7), named("GUBOOK", {move("4"), speed("77")})},
        DisplayCase{"Bakge", loaded(8), named("BAKGE", {move("4"), speed("77"), energy("201")})},
        DisplayCase{"Kangsi", loaded(9), named("KANGSI", {move("4"), speed("77"), energy("201")})},
        DisplayCase{"Bem", loaded(10), named("BEM", {move("4"), speed("77"), energy("201")})},
        DisplayCase{"Fire", RoundCell{0, 0, 150, 11, 4, 77, 60},
                    named("FIRE", {fire_energy("150"), fire_time("60")})},
        DisplayCase{"CrossShowsNoFields", loaded(12), named("CROSS")},
        DisplayCase{"Box", RoundCell{0, 0, 3, 13, 4, 77, 5},
                    named("BOX", {box_amount("5"), box_effect("3")})},
        DisplayCase{"ZeroValuesShowAsZero", RoundCell{0, 0, 0, 3, 0, 0, 0},
                    named("MIRA", {move("0"), speed("0"), energy("0")})},
        DisplayCase{"Code14IsEmpty", loaded(14), {}},
        DisplayCase{"Code255IsEmpty", loaded(255), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Fields and rows the item editor does not own ---------------------------

// Placements and deletions everywhere the cursor goes, over walls, ladders
// and bridges, keep every `back` and `backmove`; row 0 keeps its items.
TEST(ItemEditor, NeverChangesBackFieldsNorRowZero) {
  RoundData round{};
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 19; ++c) {
      const std::uint8_t backs[] = {8, 5, 7, 1, 0, 9};
      round[r][c].back = backs[(r + c) % 6];
      round[r][c].backmove = static_cast<std::uint8_t>(r * 19 + c);
    }
  }
  for (int c = 0; c < 19; ++c) round[0][c] = RoundCell{8, 1, 9, static_cast<std::uint8_t>(c % 14), 1, 2, 3};
  const EditorDir dir;
  dir.write("backs", round_file(round));

  // Down every column through all six rows and once more past the wrap,
  // placing, replacing and deleting on the way.
  std::string keys = load_round("backs") + kItemEditor;
  for (int c = 0; c < 19; ++c) {
    for (int step = 0; step < 7; ++step) {
      keys += (step % 3 == 0) ? place(12) : (step % 3 == 1) ? place(1, {"1"}) : ".";
      keys += "8";  // upwards: row 1 wraps to row 6, never to row 0
    }
    keys += "6";
  }
  const e2e::Run run = e2e::run_editor(dir, keys + kLeaveAndSave);

  const RoundData saved = parse_round(dir.read("round.1"));
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 19; ++c) {
      EXPECT_EQ(saved[r][c].back, round[r][c].back) << "row " << r << " column " << c;
      EXPECT_EQ(saved[r][c].backmove, round[r][c].backmove) << "row " << r << " column " << c;
    }
  }
  for (int c = 0; c < 19; ++c) EXPECT_EQ(describe(saved[0][c]), describe(round[0][c])) << "column " << c;
  // Column 0 is visited upwards from row 1: 1, 6, 5, 4, 3, 2 and 1 again,
  // so row 1 holds the second CROSS, row 2 was deleted, row 3 a JUINGONG.
  EXPECT_EQ(describe(saved[1][0]), describe({round[1][0].back, round[1][0].backmove, 0, 12, 0, 0, 0}));
  EXPECT_EQ(describe(saved[2][0]), describe({round[2][0].back, round[2][0].backmove, 0, 0, 0, 0, 0}));
  EXPECT_EQ(describe(saved[3][0]), describe({round[3][0].back, round[3][0].backmove, 0, 1, 1, 0, 0}));
}

}  // namespace
