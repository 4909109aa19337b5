// The round file's picture a host's list of rounds asks for (the page's
// thumbnails): the editor's own screen after loading that round, cell for
// cell, while the program's screen and round stay as they were.
#include "platform/console/round_folder_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "pictures/pictures.h"
#include "platform/console/services.h"
#include "platform/headless/headless_backend.h"
#include "round/round_file.h"
#include "round/round_view.h"
#include "support/editor_keys.h"
#include "support/harness.h"
#include "support/made_rounds.h"

namespace {

e2e::Bytes padded(e2e::Bytes table, std::size_t size) {
  table.resize(size, 0);
  return table;
}

// The tables the editor reads from the test's picture files.
void load_test_pictures() {
  pictures::backimg = padded(e2e::test_back(), pictures::kBackBytes);
  pictures::itemimg = padded(e2e::test_item(), pictures::kItemBytes);
}

void scribble_on_the_screen(unsigned seed) {
  std::mt19937 random(seed);
  for (auto& byte : platform::screen().bits()) byte = static_cast<std::uint8_t>(random());
}

TEST(RoundFolderView, APictureIsTheEditorsScreenAfterItsLoadAndLeavesTheProgramAsItWas) {
  const e2e::WorkDir dir;
  load_test_pictures();
  platform::install(std::make_unique<platform::HeadlessBackend>(std::span<const std::uint8_t>{}));
  platform::set_round_painter(rounds::DrawRoundFile);
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const e2e::Bytes bytes = e2e::random_round_bytes(seed);
    dir.write("r", bytes);
    const e2e::Run loaded = e2e::run_editor(dir, "1\r1\r" + std::string(20, e2e::kBackspace) + "r\r");
    scribble_on_the_screen(seed);
    rounds::ApplyRoundBytes(e2e::random_round_bytes(seed + 100), rounds::rounddata);
    const platform::Framebuffer before = platform::screen();
    const rounds::RoundData round_before = rounds::rounddata;

    const platform::Framebuffer& picture = platform::round_picture(bytes);
    // Below the round area the editor's screen keeps what its menus drew.
    EXPECT_EQ(e2e::same_region(picture, loaded.screen, 16, 18, 623, 361), "");
    EXPECT_EQ(e2e::region_is(picture, 0, 378, 639, 399, 0), "");
    EXPECT_EQ(e2e::same_region(platform::screen(), before, 0, 0, 639, 399), "");
    EXPECT_EQ(platform::screen().generation(), before.generation());
    EXPECT_EQ(rounds::rounddata, round_before);
  }
  // A short file is read onto the empty round, as the load reads it.
  e2e::Bytes first_cell(7, 8);
  first_cell.resize(3);
  const platform::Framebuffer& short_file = platform::round_picture(first_cell);
  rounds::RoundData expected{};
  expected[0][0].back = 8;
  expected[0][0].backmove = 8;
  expected[0][0].enuge = 8;
  platform::screen().clear();
  rounds::rounddata = expected;
  rounds::OutBackground();
  EXPECT_EQ(e2e::same_region(short_file, platform::screen(), 0, 0, 639, 399), "");
  platform::set_round_painter(nullptr);
  EXPECT_EQ(e2e::region_is(platform::round_picture(e2e::random_round_bytes(1)), 0, 0, 639, 399, 0), "");
  platform::finish();
  rounds::ClearRound();
  pictures::backimg = {};
  pictures::itemimg = {};
}

}  // namespace
