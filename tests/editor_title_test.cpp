// The window title the program composes: the file, the unsaved mark, the
// place, and in the editors the slot and the cell under the frame; set on
// the window only when it changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editors/editor_title.h"
#include "support/editor_keys.h"
#include "support/input_script.h"

namespace {

using editors::TitleFacts;
using editors::TitlePlace;
using rounds::RoundCell;

// Only what a case needs has to be given: the menu cases leave the slot, place and cell at zero,
// since their titles end after the place. The region is left as TitleFacts starts it, and a test
// that needs one sets it on the result.
TitleFacts facts(TitlePlace place, const char* file, bool unsaved, int slot = 0, RoundCell cell = {},
                 int row = 0, int column = 0) {
  TitleFacts f;
  f.place = place;
  // At most size() - 1 bytes are copied, and strncpy pads a shorter name with zeros, which is what
  // ends it. The last byte of the buffer is not written here.
  std::strncpy(f.file.data(), file, f.file.size() - 1);
  f.unsaved = unsaved;
  f.slot = slot;
  f.row = row;
  f.column = column;
  f.cell = cell;
  return f;
}

// The arguments go by position into RoundCell, so their order must stay that of its fields:
// cell(7, 1, 0, 0, 0, 0, 0) is back 7 with backmove 1 and no item.
RoundCell cell(std::uint8_t back, std::uint8_t backmove, std::uint8_t enuge, std::uint8_t item,
               std::uint8_t itemmove, std::uint8_t speed, std::uint8_t amount) {
  return {back, backmove, enuge, item, itemmove, speed, amount};
}

constexpr auto kBack = TitlePlace::kBackgroundEditor;
constexpr auto kItem = TitlePlace::kItemEditor;

// One field can appear under different words, depending on the item: enuge is the energy of MIRA
// but the effect of BOX, and amount is the fire time of FIRE but the amount of BOX.
TEST(EditorTitle, SaysTheFileTheMarkThePlaceTheSlotAndTheCell) {
  const struct {
    TitleFacts facts;
    const char* title;
  } cases[] = {
      {facts(TitlePlace::kMainMenu, "round.1", false), "roundedit - round.1 - main menu"},
      {facts(TitlePlace::kMainMenu, "castle 2", true), "roundedit - *castle 2 - main menu"},
      {facts(TitlePlace::kFileMenu, "round.1", false), "roundedit - round.1 - file menu"},
      {facts(TitlePlace::kEditMenu, "round.1", true), "roundedit - *round.1 - edit menu"},
      {facts(TitlePlace::kQuitQuestion, "round.1", false), "roundedit - round.1 - quit question"},
      {facts(kBack, "round.1", false),
       "roundedit - round.1 - background editor - slot 0 BLANK (no tile) - row 0, column 0: "
       "BLANK (no tile); BLANK (no item)"},
      {facts(kBack, "round.1", true, 7, cell(7, 1, 0, 0, 0, 0, 0), 6, 18),
       "roundedit - *round.1 - background editor - slot 7 DARI (bridge) - row 6, column 18: "
       "DARI (bridge) move 1; BLANK (no item)"},
      // Slot 6 and the white slots place nothing; a loaded file may hold
      // codes that no tile or item has.
      {facts(kBack, "r", false, 6, cell(6, 9, 0, 14, 0, 0, 0)),
       "roundedit - r - background editor - slot 6 (places nothing) - row 0, column 0: tile 6; "
       "item 14"},
      {facts(kBack, "r", false, 13, cell(255, 0, 0, 255, 0, 0, 0)),
       "roundedit - r - background editor - slot 13 (places nothing) - row 0, column 0: tile 255; "
       "item 255"},
      {facts(kItem, "round.1", true, 3, cell(1, 0, 44, 3, 1, 12, 0), 1, 4),
       "roundedit - *round.1 - item editor - slot 3 MIRA (mummy) - row 1, column 4: GILL (road); "
       "MIRA (mummy) move 1, speed 12, energy 44"},
      {facts(kItem, "round.1", false, 2, cell(8, 0, 7, 2, 0, 3, 0), 2, 0),
       "roundedit - round.1 - item editor - slot 2 GWESIN (ghost) - row 2, column 0: BYUCK (wall); "
       "GWESIN (ghost) move 0, speed 3, energy 7"},
      {facts(kItem, "a", false, 7, cell(5, 0, 0, 7, 1, 2, 0)),
       "roundedit - a - item editor - slot 7 GUBOOK (turtle) - row 0, column 0: SADARI (ladder); "
       "GUBOOK (turtle) move 1, speed 2"},
      {facts(kItem, "a", false, 11, cell(0, 0, 29, 11, 0, 0, 7)),
       "roundedit - a - item editor - slot 11 FIRE (fire) - row 0, column 0: BLANK (no tile); "
       "FIRE (fire) energy 29, fire time 7"},
      {facts(kItem, "a", false, 13, cell(0, 0, 3, 13, 0, 0, 5)),
       "roundedit - a - item editor - slot 13 BOX (box) - row 0, column 0: BLANK (no tile); "
       "BOX (box) amount 5, effect 3"},
      // Fields that the item does not ask for are not its parameters.
      {facts(kItem, "a", false, 12, cell(9, 4, 1, 12, 2, 3, 4)),
       "roundedit - a - item editor - slot 12 CROSS (cross) - row 0, column 0: GILL (road); "
       "CROSS (cross)"},
  };
  for (const auto& c : cases) EXPECT_EQ(editors::ComposeTitle(c.facts), c.title);
}

// While a mark is set: rows × columns of the region, before the row.
TEST(EditorTitle, NamesTheRegionsSizeWhileAMarkIsSet) {
  TitleFacts one_cell = facts(kBack, "r", false, 1, {}, 2, 3);
  // Both corners belong to the region, so equal corners make one cell, 1 × 1, not an empty region.
  one_cell.region = rounds::Region{2, 3, 2, 3};
  EXPECT_EQ(editors::ComposeTitle(one_cell),
            "roundedit - r - background editor - slot 1 GILL (road) - region 1 \u00d7 1 - row 2, "
            "column 3: BLANK (no tile); BLANK (no item)");
  TitleFacts tall = facts(kItem, "r", true, 0, {}, 1, 18);
  // The numbers are top row, left column, bottom row, right column: 6 - 1 + 1 = 6 rows and 18 - 16
  // + 1 = 3 columns.
  tall.region = rounds::Region{1, 16, 6, 18};
  EXPECT_EQ(editors::ComposeTitle(tall),
            "roundedit - *r - item editor - slot 0 BLANK (no item) - region 6 \u00d7 3 - row 1, "
            "column 18: BLANK (no tile); BLANK (no item)");
}

// The file name fills its buffer: the title takes it whole and no further.
TEST(EditorTitle, TakesAFileNameThatFillsItsBuffer) {
  TitleFacts f;
  // No zero is left to end the name, so the composer has to stop at the buffer's size. The other
  // facts keep their defaults, which give the main menu and no unsaved mark.
  f.file.fill('n');
  EXPECT_EQ(editors::ComposeTitle(f), "roundedit - " + std::string(f.file.size(), 'n') + " - main menu");
}

using namespace input_script;

TEST(EditorTitle, FollowsARunAndIsSetOnlyWhenItChanges) {
  const e2e::WorkDir dir;
  // In the editor, 6 moves the frame to column 1, the arrow selects slot 1 and 0 places the road.
  // Enter and 0 then lead back to the main menu, 1 and 2 to the save, where Enter takes the
  // offered name, and the last three answers to the main menu, the quit question and No.
  const std::string keys_run = editor_keys::kBackgroundEditor + "6" + e2e::right_arrow() + "0" +
                               "\r0\r" + "1\r2\r\r" + "0\r0\r1\r";
  const Outcome run = run_script(dir, keys(keys_run) + press(600, 390) + keys("2\r2\r"));
  const std::string empty = ": BLANK (no tile); BLANK (no item)";
  // The whole list is compared, so a title set twice in a row would fail as surely as a missing
  // one. The item editor starts on row 1, so its cell is blank although the road lies in row 0.
  const std::vector<std::string> expected = {
      "roundedit - round.1 - main menu",
      "roundedit - round.1 - edit menu",
      "roundedit - round.1 - background editor - slot 0 BLANK (no tile) - row 0, column 0" + empty,
      "roundedit - round.1 - background editor - slot 0 BLANK (no tile) - row 0, column 1" + empty,
      "roundedit - round.1 - background editor - slot 1 GILL (road) - row 0, column 1" + empty,
      "roundedit - *round.1 - background editor - slot 1 GILL (road) - row 0, column 1: GILL "
      "(road); BLANK (no item)",
      "roundedit - *round.1 - edit menu",
      "roundedit - *round.1 - main menu",
      "roundedit - *round.1 - file menu",
      // Saved: the mark goes.
      "roundedit - round.1 - file menu",
      "roundedit - round.1 - main menu",
      "roundedit - round.1 - quit question",
      // No: back to the main menu, where a click on the palette does nothing.
      "roundedit - round.1 - main menu",
      "roundedit - round.1 - edit menu",
      "roundedit - round.1 - item editor - slot 0 BLANK (no item) - row 1, column 0" + empty,
  };
  EXPECT_EQ(run.titles, expected);
  // The script ends inside the item editor, and 3 is the status of a run that is out of keys while
  // it still waits for one.
  EXPECT_EQ(run.status, 3);
}

TEST(EditorTitle, NamesTheRoundLoaded) {
  const e2e::WorkDir dir;
  // A round is 7 rows of 19 cells with 7 bytes each, 931 in all.
  dir.write("castle.2", e2e::Bytes(931, 1));
  const Outcome run = run_script(dir, keys(editor_keys::load_round("castle.2")));
  // Calling back() on an empty vector is undefined, so the test must stop here if no title was
  // recorded.
  ASSERT_FALSE(run.titles.empty());
  EXPECT_EQ(run.titles.back(), "roundedit - castle.2 - main menu");
}

}  // namespace
