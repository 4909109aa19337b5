// Ctrl+Z and Ctrl+Y in both editors, end to end: the frame goes to the cell
// undone or redone and the panel shows it, the keys do nothing in a
// question, each editor keeps its own history across its runs, and a load
// forgets both.
#include <gtest/gtest.h>

#include "support/editor_keys.h"

namespace {

using namespace editor_keys;

const std::string kUndo = "\x1a";  // Ctrl+Z
const std::string kRedo = "\x19";  // Ctrl+Y

struct CellScreenCase {
  const char* name;
  const Editor* editor;
  std::string keys;  // inside the editor
  // What the changed cell shows over the title, and where it stands.
  void (*cell)(platform::Framebuffer&, int x, int row);
  int cell_row;
  int cell_column;
  // Where the frame stands, and the panel's texts.
  int row;
  int column;
  Texts panel;
};

void black_tile_and_lower(platform::Framebuffer& s, int x, int row) {
  fill(s, x, tile_y(row), x + 31, lower_y(row) + 15, 0);
}
void road_and_black_lower(platform::Framebuffer& s, int x, int row) {
  black_tile_and_lower(s, x, row);
  put_tile(s, x, tile_y(row), 1);
}
void black_upper(platform::Framebuffer& s, int x, int row) {
  fill(s, x, upper_y(row), x + 31, upper_y(row) + 31, 0);
}
void hero(platform::Framebuffer& s, int x, int row) { put_item(s, x, upper_y(row), 1); }
void nothing(platform::Framebuffer&, int, int) {}
// The wall's undo draws where the wall drew, the upper block and the tile
// line, as the view shows a ladder there; the ladder's lower pieces, which
// the wall left alone, stay.
void ladder_back_from_under_a_wall(platform::Framebuffer& s, int x, int row) {
  black_upper(s, x, row);
  put_tile(s, x, tile_y(row), 5);
  put_tile(s, x, lower_y(row), 6);
  put_tile(s, x, lower_y(row) + 8, 6);
}

// A road on row 0, column 2, and a hero with first move 1 on row 1,
// column 1; each time the frame goes on to another cell before the keys.
const std::string kRoadThenAway = "66" + place(1) + "2224";
const std::string kHeroThenAway = "6" + place(1, {"1"}) + "2226";
const Texts kHeroPanel{{kPanelLeft, kPanelTop, "JUINGONG"},
                       {kPanelLeft, 380, "First move?"},
                       {kPanelLeft, 388, "0.L 1.R .."},
                       {536, 388, "1"}};

class CellAfterHistoryKey : public testing::TestWithParam<CellScreenCase> {};

TEST_P(CellAfterHistoryKey, FrameOnTheCellPanelShowingIt) {
  const CellScreenCase& c = GetParam();
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(dir, c.editor->enter + c.keys);
  ASSERT_EQ(run.status, 3) << run.error_text;
  platform::Framebuffer expected = title_screen();
  c.editor->strip(expected, 0);
  c.cell(expected, cell_x(c.cell_column), c.cell_row);
  c.editor->frame(expected, c.row, c.column);
  panel(expected, c.panel);
  EXPECT_EQ(same_below_menu(run.screen, expected), "");
}

INSTANTIATE_TEST_SUITE_P(
    UndoRedo, CellAfterHistoryKey,
    testing::Values(
        CellScreenCase{"BackgroundUndo", &kBackground, kRoadThenAway + kUndo, black_tile_and_lower,
                       0, 2, 0, 2, {{kPanelLeft, kPanelTop, "BLANK"}}},
        CellScreenCase{"BackgroundRedo", &kBackground, kRoadThenAway + kUndo + "6" + kRedo,
                       road_and_black_lower, 0, 2, 0, 2, {{kPanelLeft, kPanelTop, "GILL"}}},
        CellScreenCase{"BackgroundRedoWithNothingUndone", &kBackground, kRoadThenAway + kRedo,
                       road_and_black_lower, 0, 2, 3, 1, {{kPanelLeft, kPanelTop, "BLANK"}}},
        CellScreenCase{"BackgroundUndoOfAWallOverALadder", &kBackground,
                       "2" + place(5) + place(8) + "6" + kUndo, ladder_back_from_under_a_wall, 1, 0,
                       1, 0, {{kPanelLeft, kPanelTop, "SADARI"}}},
        CellScreenCase{"ItemUndo", &kItem, kHeroThenAway + kUndo, black_upper, 1, 1, 1, 1,
                       {{kPanelLeft, kPanelTop, "BLANK"}}},
        CellScreenCase{"ItemRedo", &kItem, kHeroThenAway + kUndo + "8" + kRedo, hero, 1, 1, 1, 1,
                       kHeroPanel},
        CellScreenCase{"ItemUndoWithNothingDone", &kItem, "6" + kUndo, nothing, 1, 1, 1, 1,
                       {{kPanelLeft, kPanelTop, "BLANK"}}}),
    [](const auto& info) { return std::string(info.param.name); });


struct QuestionCase {
  const char* name;
  const Editor* editor;
  std::string with_keys;
  std::string without_keys;
};

class HistoryKeysInAQuestion : public testing::TestWithParam<QuestionCase> {};

// The number field ignores both codes, as it always did: the answers, the
// screen and the saved round are those without them.
TEST_P(HistoryKeysInAQuestion, AreIgnored) {
  const QuestionCase& c = GetParam();
  const EditorDir with_dir;
  const EditorDir without_dir;
  const e2e::Run with = e2e::run_editor(with_dir, c.editor->enter + c.with_keys + kLeaveAndSave);
  const e2e::Run without =
      e2e::run_editor(without_dir, c.editor->enter + c.without_keys + kLeaveAndSave);
  EXPECT_EQ(e2e::same_region(with.screen, without.screen, 0, 0, 639, 399), "");
  EXPECT_EQ(with_dir.read("round.1"), without_dir.read("round.1"));
}

INSTANTIATE_TEST_SUITE_P(
    UndoRedo, HistoryKeysInAQuestion,
    testing::Values(
        QuestionCase{"BridgeMove", &kBackground,
                     place(1) + "6" + select_slot(7) + "0" + kUndo + "1" + kRedo + kUndo + "\r",
                     place(1) + "6" + select_slot(7) + "0" + "1\r"},
        QuestionCase{"BoxAnswers", &kItem,
                     place(12) + "6" + select_slot(13) + "0" + kUndo + "12" + kRedo + "\r" + kRedo +
                         "5" + kUndo + "\r",
                     place(12) + "6" + select_slot(13) + "0" + "12\r5\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// From the main menu: a road on row 1, column 0 in the background editor,
// then a hero with first move 0 in the same cell in the item editor.
const std::string kRoadAndHero =
    kBackgroundEditor + "2" + place(1) + "\r" + "2\r" + place(1, {"0"}) + "\r";

RoundData round_with(RoundCell cell) {
  RoundData round{};
  round[1][0] = cell;
  return round;
}

struct SurviveCase {
  const char* name;
  std::string keys;  // from the edit menu after kRoadAndHero
  RoundCell cell;    // row 1, column 0 afterwards
};

class HistoriesAcrossEditorRuns : public testing::TestWithParam<SurviveCase> {};

// Leaving an editor and working in the other keeps both histories, and
// each undo takes back only its own editor's fields.
TEST_P(HistoriesAcrossEditorRuns, UndoOnlyTheirOwnFields) {
  const SurviveCase& c = GetParam();
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(dir, kRoadAndHero + c.keys + kLeaveAndSave);
  ASSERT_TRUE(dir.exists("round.1")) << run.error_text;
  EXPECT_EQ(round_diff(parse_round(dir.read("round.1")), round_with(c.cell)), "");
}

INSTANTIATE_TEST_SUITE_P(
    UndoRedo, HistoriesAcrossEditorRuns,
    testing::Values(SurviveCase{"NoUndo", "1\r", {1, 0, 0, 1, 0, 0, 0}},
                    SurviveCase{"BackgroundUndo", "1\r" + kUndo, {0, 0, 0, 1, 0, 0, 0}},
                    SurviveCase{"ItemUndo", "2\r" + kUndo, {1, 0, 0, 0, 0, 0, 0}},
                    SurviveCase{"BothUndoneThenBackgroundRedone",
                                "1\r" + kUndo + "\r2\r" + kUndo + "\r1\r" + kRedo,
                                {1, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// After a load, neither editor has anything to undo.
TEST(UndoRedo, ALoadForgetsBothHistories) {
  const EditorDir dir;
  const std::string save_as_round_2 =
      "\r0\r1\r2\r" + std::string(20, e2e::kBackspace) + "round.2\r";
  const e2e::Run run =
      e2e::run_editor(dir, kRoadAndHero + "0\r" + "1\r2\r\r" + "1\r\r" + "0\r" + "2\r1\r" +
                               kUndo + "\r2\r" + kUndo + save_as_round_2);
  ASSERT_TRUE(dir.exists("round.2")) << run.error_text;
  EXPECT_EQ(round_diff(parse_round(dir.read("round.2")), round_with({1, 0, 0, 1, 0, 0, 0})), "");
}

}  // namespace
