// The undo history on its own: its bound, the steps a new change drops, and
// when it forgets everything (a new round, or its fields changed behind
// it), while the other editor's fields never matter to it.
#include <gtest/gtest.h>

#include <array>

#include "editors/edit_history.h"
#include "round/round_changes.h"
#include "round/round_file.h"

namespace {

using editors::CellChange;
using editors::EditHistory;
using rounds::RoundCell;

constexpr std::array<rounds::CellField, 2> kTileFields{&RoundCell::back, &RoundCell::backmove};

class EditHistoryTest : public testing::Test {
 protected:
  void SetUp() override {
    rounds::ClearRound();
    rounds::MarkRoundReplaced();
  }

  // Sets the cell's back as an editor would and records it.
  void change_back(int row, int column, std::uint8_t back) {
    RoundCell& cell = rounds::rounddata[row][column];
    const RoundCell before = cell;
    cell.back = back;
    history_.Record({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column), before, cell,
                     false});
  }

  EditHistory history_{kTileFields};
};

TEST_F(EditHistoryTest, KeepsTheNewestStepsUpToItsBound) {
  const std::size_t extra = 5;
  for (std::size_t i = 0; i < editors::kHistorySteps + extra; ++i) {
    change_back(static_cast<int>(i % 7), static_cast<int>(i % 19), static_cast<std::uint8_t>(i % 251 + 1));
  }
  EXPECT_EQ(history_.undoable(), editors::kHistorySteps);
  std::size_t undone = 0;
  while (history_.Undo()) ++undone;
  EXPECT_EQ(undone, editors::kHistorySteps);
  EXPECT_EQ(history_.redoable(), editors::kHistorySteps);
  // The round as the first, dropped changes left it.
  for (int i = 0; i < static_cast<int>(extra); ++i) EXPECT_EQ(rounds::rounddata[i][i].back, i + 1);
  EXPECT_EQ(rounds::rounddata[5][5].back, 0);
}

TEST_F(EditHistoryTest, ANewChangeDropsTheUndoneSteps) {
  change_back(1, 1, 5);
  change_back(1, 2, 7);
  ASSERT_TRUE(history_.Undo());
  change_back(3, 3, 8);
  EXPECT_EQ(history_.redoable(), 0u);
  EXPECT_EQ(history_.undoable(), 2u);
  EXPECT_EQ(rounds::rounddata[1][2].back, 0);
}

struct ForgetCase {
  const char* name;
  void (*between)();
  bool forgotten;
};

const ForgetCase kForgetCases[] = {
    {"NothingHappens", [] {}, false},
    {"TheOtherEditorsFieldsChange", [] { rounds::rounddata[1][1].item = 9; }, false},
    {"ARoundIsLoaded", [] { rounds::MarkRoundReplaced(); }, true},
    {"AnOwnFieldChangesBehindIt", [] { rounds::rounddata[6][18].backmove = 1; }, true},
};

TEST_F(EditHistoryTest, ForgetsOnlyWhenTheRoundIsNoLongerItsOwn) {
  for (const ForgetCase& c : kForgetCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    change_back(1, 1, 5);
    c.between();
    EXPECT_EQ(static_cast<bool>(history_.Undo()), !c.forgotten);
    EXPECT_EQ(rounds::rounddata[1][1].back, c.forgotten ? 5 : 0);
  }
}

}  // namespace
