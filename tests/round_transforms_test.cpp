// The round moved as a whole, and roundtool's mirror and shift on it: a
// mirror twice gives any 931 bytes back, a shift and the opposite shift
// give the round back with the band pushed out empty, first moves 0 and 1
// turn round in a mirror, and the commands keep the output rules and take
// several rounds at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "round/round_file.h"
#include "round/round_regions.h"
#include "support/harness.h"

#ifdef ROUNDTOOL_BINARY
#include "support/tool_run.h"
#endif

namespace {

using rounds::RoundCell;
using rounds::RoundData;

RoundData random_round(std::mt19937& random) {
  std::vector<std::uint8_t> bytes(rounds::kRoundFileBytes);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  RoundData round{};
  rounds::ApplyRoundBytes(bytes, round);
  return round;
}

TEST(RoundTransforms, MirrorTwiceGivesAnyRoundBack) {
  std::mt19937 random(21);
  for (int i = 0; i < 2000; ++i) {
    const RoundData round = random_round(random);
    ASSERT_EQ(rounds::MirrorRound(rounds::MirrorRound(round)), round) << "round " << i;
  }
}

// The cells of the band that a shift by (rows, columns) pushes out: they
// come back empty, every other cell as it was.
bool pushed_out(int row, int column, int rows, int columns) {
  const int from_row = row + rows;
  const int from_column = column + columns;
  return from_row < 0 || from_row >= rounds::kRows || from_column < 0 || from_column >= rounds::kColumns;
}

TEST(RoundTransforms, AShiftAndItsOppositeLeaveOnlyTheBandEmpty) {
  std::mt19937 random(22);
  for (int rows = -8; rows <= 8; ++rows) {
    for (int columns = -20; columns <= 20; ++columns) {
      const RoundData round = random_round(random);
      const RoundData back = rounds::ShiftRound(rounds::ShiftRound(round, rows, columns), -rows, -columns);
      for (int r = 0; r < rounds::kRows; ++r) {
        for (int c = 0; c < rounds::kColumns; ++c) {
          const RoundCell expected = pushed_out(r, c, rows, columns) ? RoundCell{} : round[r][c];
          ASSERT_EQ(back[r][c], expected) << "shift " << rows << ", " << columns << " at " << r << ", " << c;
        }
      }
    }
  }
}

TEST(RoundTransforms, MirrorTurnsTheFirstMovesOfBridgesAndMovingItems) {
  RoundData round{};
  round[1][0] = {7, 0, 0, 0, 0, 0, 0};   // a bridge going left
  round[1][1] = {7, 1, 0, 2, 1, 4, 5};   // going right, with a creature going right
  round[1][2] = {7, 5, 0, 1, 0, 0, 0};   // a move neither left nor right; a hero going left
  round[1][3] = {1, 1, 9, 13, 1, 0, 3};  // a road and a box: no first move of theirs
  round[1][4] = {0, 0, 3, 11, 1, 0, 7};  // a fire keeps its (unused) itemmove
  const RoundData mirrored = rounds::MirrorRound(round);
  EXPECT_EQ(mirrored[1][18], (RoundCell{7, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(mirrored[1][17], (RoundCell{7, 0, 0, 2, 0, 4, 5}));
  EXPECT_EQ(mirrored[1][16], (RoundCell{7, 5, 0, 1, 1, 0, 0}));
  EXPECT_EQ(mirrored[1][15], round[1][3]);
  EXPECT_EQ(mirrored[1][14], round[1][4]);
}

#ifdef ROUNDTOOL_BINARY

namespace fs = std::filesystem;
using e2e::Bytes;
using e2e::run_tool;
using e2e::WorkDir;

Bytes random_bytes(std::mt19937& random) {
  Bytes bytes(rounds::kRoundFileBytes);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

Bytes bytes_of(const RoundData& round) {
  const auto bytes = rounds::RoundBytes(round);
  return Bytes(bytes.begin(), bytes.end());
}

RoundData round_of(const Bytes& bytes) {
  RoundData round{};
  rounds::ApplyRoundBytes(bytes, round);
  return round;
}

TEST(RoundtoolTransforms, MirrorTwiceGivesTheFileBackByteForByte) {
  std::mt19937 random(23);
  for (int i = 0; i < 20; ++i) {
    const WorkDir dir;
    const Bytes original = random_bytes(random);
    dir.write("a", original);
    ASSERT_EQ(run_tool(dir.path(), {"mirror", "a", "-o", "b"}).status, 0);
    ASSERT_EQ(run_tool(dir.path(), {"mirror", "b", "-o", "c"}).status, 0);
    EXPECT_EQ(dir.read("b"), bytes_of(rounds::MirrorRound(round_of(original))));
    EXPECT_EQ(dir.read("c"), original);
  }
}

TEST(RoundtoolTransforms, ShiftThenTheOppositeShiftEmptiesTheBand) {
  const struct {
    std::vector<std::string> there;
    std::vector<std::string> back;
    int rows;
    int columns;
  } cases[] = {
      {{"--rows", "2", "--columns", "-3"}, {"--rows", "-2", "--columns", "3"}, 2, -3},
      {{"--rows=-6"}, {"--rows", "6"}, -6, 0},
      {{"--columns", "18"}, {"--columns=-18"}, 0, 18},
      {{"--rows", "7"}, {"--rows", "-7"}, 7, 0},  // everything pushed out
  };
  std::mt19937 random(24);
  for (const auto& c : cases) {
    const WorkDir dir;
    const Bytes original = random_bytes(random);
    dir.write("a", original);
    std::vector<std::string> there{"shift", "a", "-o", "b"};
    there.insert(there.end(), c.there.begin(), c.there.end());
    std::vector<std::string> back{"shift", "b", "-o", "c"};
    back.insert(back.end(), c.back.begin(), c.back.end());
    ASSERT_EQ(run_tool(dir.path(), there).status, 0) << c.rows << ", " << c.columns;
    ASSERT_EQ(run_tool(dir.path(), back).status, 0) << c.rows << ", " << c.columns;
    const RoundData expected =
        rounds::ShiftRound(rounds::ShiftRound(round_of(original), c.rows, c.columns), -c.rows, -c.columns);
    EXPECT_EQ(dir.read("b"), bytes_of(rounds::ShiftRound(round_of(original), c.rows, c.columns)));
    EXPECT_EQ(dir.read("c"), bytes_of(expected));
  }
}

// As render does: several rounds into a folder, each under its own name,
// files of another length left out with a line; an existing output only
// with --force.
TEST(RoundtoolTransforms, SeveralRoundsAtOnceIntoAFolder) {
  std::mt19937 random(25);
  const WorkDir dir;
  const Bytes first = random_bytes(random);
  const Bytes second = random_bytes(random);
  dir.write("first", first);
  dir.write("second", second);
  dir.write("notes", Bytes{1, 2, 3});
  const e2e::ToolRun run = run_tool(dir.path(), {"mirror", "first", "second", "notes", "-o", "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("notes"), std::string::npos) << run.err;
  EXPECT_EQ(dir.read("out/first"), bytes_of(rounds::MirrorRound(round_of(first))));
  EXPECT_EQ(dir.read("out/second"), bytes_of(rounds::MirrorRound(round_of(second))));
  EXPECT_FALSE(fs::exists(dir.file("out/notes")));

  const e2e::ToolRun again = run_tool(dir.path(), {"shift", "first", "second", "-o", "out", "--rows", "1"});
  EXPECT_EQ(again.status, 2);
  EXPECT_EQ(dir.read("out/first"), bytes_of(rounds::MirrorRound(round_of(first))));
  const e2e::ToolRun forced =
      run_tool(dir.path(), {"shift", "first", "second", "-o", "out", "--rows", "1", "--force"});
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(dir.read("out/second"), bytes_of(rounds::ShiftRound(round_of(second), 1, 0)));
}

#endif

}  // namespace
