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

  // The same, as part of the step of the change before it.
  void join_back(int row, int column, std::uint8_t back) {
    RoundCell& cell = rounds::rounddata[row][column];
    CellChange change{static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column), cell, cell,
                      false};
    cell.back = back;
    change.after = cell;
    change.joins = true;
    history_.Record(change);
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

// A region command or a stroke: many cells, one step, undone last cell
// first (a cell changed twice comes back as it first was) and redone whole.
TEST_F(EditHistoryTest, JoinedChangesAreOneStep) {
  change_back(0, 0, 9);
  change_back(1, 1, 5);
  join_back(1, 2, 7);
  join_back(1, 1, 8);
  EXPECT_EQ(history_.undoable(), 2u);
  const editors::EditStep undone = history_.Undo();
  ASSERT_EQ(undone.changes.size(), 3u);
  EXPECT_EQ(undone.changes.front().column, 1);
  EXPECT_EQ(undone.changes.back().column, 1);
  EXPECT_EQ(rounds::rounddata[1][1].back, 0);
  EXPECT_EQ(rounds::rounddata[1][2].back, 0);
  EXPECT_EQ(rounds::rounddata[0][0].back, 9);
  EXPECT_EQ(history_.redoable(), 1u);
  EXPECT_EQ(history_.Redo().changes.size(), 3u);
  EXPECT_EQ(rounds::rounddata[1][1].back, 8);
  EXPECT_EQ(rounds::rounddata[1][2].back, 7);
  EXPECT_FALSE(history_.Redo());
}

// At the bound, the oldest step goes whole, never half a region.
TEST_F(EditHistoryTest, TheBoundDropsWholeSteps) {
  change_back(0, 0, 1);
  for (int c = 1; c < 19; ++c) join_back(0, c, 1);
  for (std::size_t i = 0; i + 1 < editors::kHistorySteps; ++i) change_back(3, 3, static_cast<std::uint8_t>(i % 200 + 2));
  EXPECT_EQ(history_.undoable(), editors::kHistorySteps - 1);
  while (history_.Undo()) {
  }
  for (int c = 0; c < 19; ++c) EXPECT_EQ(rounds::rounddata[0][c].back, 1) << c;
}

// A stroke or a region command under way when the round was replaced: its
// first change after the forgetting joins nothing, and begins a step of its
// own that the undo takes back whole.
TEST_F(EditHistoryTest, AJoiningChangeAfterAForgettingBeginsAStep) {
  change_back(1, 1, 5);
  rounds::MarkRoundReplaced();
  join_back(2, 2, 7);
  join_back(2, 3, 8);
  EXPECT_EQ(history_.undoable(), 1u);
  EXPECT_EQ(history_.Undo().changes.size(), 2u);
  EXPECT_EQ(rounds::rounddata[2][2].back, 0);
  EXPECT_EQ(rounds::rounddata[2][3].back, 0);
  EXPECT_EQ(rounds::rounddata[1][1].back, 5) << "the step before the new round is forgotten";
  EXPECT_FALSE(history_.Undo());
  EXPECT_EQ(history_.redoable(), 1u);
}

}  // namespace
