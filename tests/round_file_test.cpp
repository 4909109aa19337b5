// The round file end to end: the bytes a save writes for rounds made with
// the editors, and what a load of a short, exact or long file changes.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/harness.h"
#include "support/round_keys.h"

namespace {

using round_keys::PrintTo;
using round_keys::ByteAt;
using round_keys::cell_offset;
using round_keys::round_with;

struct SavedRound {
  const char* name;
  std::string edits;  // from the main menu back to it
  std::vector<ByteAt> bytes;
};

class SavedBytes : public testing::TestWithParam<SavedRound> {};

TEST_P(SavedBytes, SaveWritesTheCellsInFileOrder) {
  e2e::WorkDir dir;
  const e2e::Run run =
      e2e::run_editor(dir, GetParam().edits + round_keys::save() + e2e::quit_keys());
  ASSERT_EQ(run.status, 0) << run.error_text;
  EXPECT_EQ(dir.read("round.1"), round_with(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    RoundFile, SavedBytes,
    testing::Values(
        SavedRound{"EmptyRound", "", {}},
        SavedRound{"BridgeWithFirstMoveOneInFirstCell", round_keys::place_bridge_at_origin(),
                   {{0, 7}, {1, 1}}},
        SavedRound{"RoadInRow2Column5AtByte301", round_keys::place_road_at_row2_column5(),
                   {{301, 1}}},
        // 300 keeps its low eight bits.
        SavedRound{"FireInRow1Column0", round_keys::place_fire("12", "300"),
                   {{135, 12}, {136, 11}, {139, 44}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A round already in memory, then a load of `loaded`, then a save: the saved
// file shows which fields the load replaced.
struct LoadedFile {
  const char* name;
  e2e::Bytes loaded;
};

class LoadRules : public testing::TestWithParam<LoadedFile> {};

TEST_P(LoadRules, LoadReplacesFieldsAsFarAsTheFileReaches) {
  e2e::WorkDir dir;
  const e2e::Bytes before = round_keys::random_round(1);
  const e2e::Bytes& loaded = GetParam().loaded;
  dir.write("before.rnd", before);
  dir.write("loaded.rnd", loaded);
  const e2e::Run run = e2e::run_editor(
      dir, round_keys::load("before.rnd") + round_keys::load("loaded.rnd") +
               round_keys::save("after.rnd") + e2e::quit_keys());
  ASSERT_EQ(run.status, 0) << run.error_text;

  e2e::Bytes expected = before;
  std::copy_n(loaded.begin(), std::min<std::size_t>(loaded.size(), expected.size()),
              expected.begin());
  EXPECT_EQ(dir.read("after.rnd"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    RoundFile, LoadRules,
    testing::Values(
        LoadedFile{"EmptyFileChangesNothing", {}},
        // Cell (0,0) whole and back, backmove, enuge of cell (0,1).
        LoadedFile{"TenByteFileFillsOneCellAndThreeFields", round_keys::random_round(2, 10)},
        LoadedFile{"ExactFileReplacesEverything", round_keys::random_round(3)},
        LoadedFile{"LongFileUsesItsFirst931Bytes", round_keys::random_round(4, 1000)},
        // Values no editor stores, and the bytes a text mode would translate.
        LoadedFile{"OddValuesAreKept",
                   round_with({{0, 200}, {3, 255}, {cell_offset(3, 7), 6}, {cell_offset(6, 18), 13},
                               {cell_offset(6, 18) + 3, 26}, {930, 10}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoundFile, AnyRoundFileIsSavedBackByteForByte) {
  e2e::WorkDir dir;
  const e2e::Bytes round = round_keys::random_round(5);
  dir.write("round.1", round);
  const e2e::Run run = e2e::run_editor(
      dir, round_keys::load() + round_keys::save("copy.rnd") + e2e::quit_keys());
  ASSERT_EQ(run.status, 0) << run.error_text;
  EXPECT_EQ(dir.read("copy.rnd"), round);
}

}  // namespace
