// The unsaved-changes mark: the round's bytes against those last loaded or
// saved, through the round commands' own file layer.
#include <gtest/gtest.h>

#include "round/file_layer.h"
#include "round/round_changes.h"
#include "support/harness.h"

namespace {

using rounds::HasUnsavedChanges;
using rounds::rounddata;

class RoundChanges : public testing::Test {
 protected:
  void SetUp() override {
    rounds::ClearRound();
    rounds::MarkRoundStored();
  }
  std::string path(const char* name) const { return dir_.file(name).string(); }
  e2e::WorkDir dir_{e2e::WorkDir::Pictures::kNone};
};

TEST_F(RoundChanges, FollowTheBytesNotTheEdits) {
  EXPECT_FALSE(HasUnsavedChanges());
  rounddata[3][7].back = 8;
  EXPECT_TRUE(HasUnsavedChanges());
  rounddata[3][7].back = 0;  // put back by hand
  EXPECT_FALSE(HasUnsavedChanges());
}

TEST_F(RoundChanges, ASaveClearsTheMarkAndAFailedOneKeepsIt) {
  rounddata[0][0].item = 1;
  ASSERT_EQ(rounds::file_layer::save_round(path("a.rnd")), rounds::file_layer::SaveResult::kSaved);
  EXPECT_FALSE(HasUnsavedChanges());
  rounddata[0][0].item = 2;
  ASSERT_NE(rounds::file_layer::save_round(path("no-such-folder/a.rnd")),
            rounds::file_layer::SaveResult::kSaved);
  EXPECT_TRUE(HasUnsavedChanges());
}

TEST_F(RoundChanges, ALoadSetsWhatCountsAsStored) {
  dir_.write("short.rnd", {7, 1});  // the rest of the round stays as it was
  rounddata[6][18].speed = 9;
  ASSERT_EQ(rounds::file_layer::load_round(path("short.rnd")),
            rounds::file_layer::LoadResult::kLoaded);
  EXPECT_EQ(rounddata[6][18].speed, 9);
  EXPECT_FALSE(HasUnsavedChanges());
  ASSERT_NE(rounds::file_layer::load_round(path("missing.rnd")),
            rounds::file_layer::LoadResult::kLoaded);
  EXPECT_FALSE(HasUnsavedChanges());
}

}  // namespace
