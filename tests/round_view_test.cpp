// The round view as a load draws it: exact pixels of tiles, ladders, walls
// and items with the test pictures, and what it leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pictures/pictures.h"
#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "round/round_file.h"
#include "round/round_view.h"
#include "support/harness.h"
#include "support/round_keys.h"

namespace {

using round_keys::PrintTo;
using round_keys::ByteAt;
using round_keys::cell_offset;

constexpr int kBack = 0;
constexpr int kItem = 3;

ByteAt field(int row, int column, int field_index, std::uint8_t value) {
  return {cell_offset(row, column) + field_index, value};
}

// The screen as the file menu shows it before any load, and after a load of
// `round` (the run ends while the file menu waits for its next answer).
e2e::Run before_load(const e2e::WorkDir& dir) {
  return e2e::run_editor(dir, round_keys::kFileMenu);
}
e2e::Run after_load(const e2e::WorkDir& dir, const std::vector<ByteAt>& round) {
  dir.write("round.1", round_keys::round_with(round));
  return e2e::run_editor(dir, round_keys::kFileMenu + round_keys::kLoad + round_keys::name_field());
}

struct Glyph {
  int table;  // kBack or kItem
  int index;
  int x;
  int y;
};
struct Rect {
  int left, top, right, bottom;
};

struct ViewCase {
  const char* name;
  std::vector<ByteAt> round;
  std::vector<Glyph> glyphs;
  std::vector<Rect> black;
  std::vector<Rect> untouched;  // as before the load
};

std::string glyph_shown(const platform::Framebuffer& s, const Glyph& g) {
  if (g.table == kBack) return e2e::glyph_at(s, g.x, g.y, 32, 8, e2e::test_back(), g.index);
  return e2e::glyph_at(s, g.x, g.y, 32, 32, e2e::test_item(), g.index);
}

class RoundView : public testing::TestWithParam<ViewCase> {};

TEST_P(RoundView, LoadDrawsTheRound) {
  e2e::WorkDir dir;
  const e2e::Run before = before_load(dir);
  const e2e::Run run = after_load(dir, GetParam().round);
  ASSERT_EQ(run.status, 3) << run.error_text;
  for (const Glyph& g : GetParam().glyphs) {
    EXPECT_EQ(glyph_shown(run.screen, g), "") << "glyph " << g.index << " at " << g.x << "," << g.y;
  }
  for (const Rect& r : GetParam().black) {
    EXPECT_EQ(e2e::region_is(run.screen, r.left, r.top, r.right, r.bottom, 0), "");
  }
  for (const Rect& r : GetParam().untouched) {
    EXPECT_EQ(e2e::same_region(run.screen, before.screen, r.left, r.top, r.right, r.bottom), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    RoundView, RoundView,
    testing::Values(
        // The clear reaches row 6's tile line, where the title showed before.
        ViewCase{"EmptyRoundLeavesTheAreaBlack",
                 {},
                 {},
                 {{16, 18, 623, 361}},
                 {{0, 14, 639, 17}, {0, 18, 15, 399}, {624, 18, 639, 399}, {16, 362, 623, 399}}},
        ViewCase{"LadderInRow2Column0",
                 {field(2, 0, kBack, 5)},
                 {{kBack, 5, 16, 130}, {kBack, 6, 16, 138}, {kBack, 6, 16, 146}},
                 {{16, 98, 47, 129}},
                 {}},
        ViewCase{"WallInRow1Column18",
                 {field(1, 18, kBack, 8)},
                 {{kBack, 1, 592, 74},
                  {kBack, 8, 592, 42},
                  {kBack, 8, 592, 50},
                  {kBack, 8, 592, 58},
                  {kBack, 8, 592, 66}},
                 {{592, 82, 623, 97}},
                 {}},
        // The item is drawn after the tile, over the wall's upper pieces.
        ViewCase{"WallUnderAnItem",
                 {field(2, 2, kBack, 8), field(2, 2, kItem, 1)},
                 {{kBack, 1, 80, 130}, {kItem, 1, 80, 98}},
                 {},
                 {}},
        ViewCase{"BoxInRow6Column3", {field(6, 3, kItem, 13)}, {{kItem, 13, 112, 322}}, {}, {}},
        ViewCase{"BridgeAndRoadsUseTheirOwnGlyphs",
                 {field(3, 0, kBack, 7), field(3, 1, kBack, 1), field(3, 2, kBack, 4),
                  field(3, 3, kBack, 9)},
                 {{kBack, 7, 16, 186},
                  {kBack, 1, 48, 186},
                  {kBack, 4, 80, 186},
                  {kBack, 9, 112, 186}},
                 {},
                 {}},
        ViewCase{"CodesWithoutATileDrawOnlyTheItem",
                 {field(4, 0, kBack, 6), field(4, 0, kItem, 2), field(4, 1, kBack, 10),
                  field(4, 1, kItem, 2), field(4, 2, kBack, 200), field(4, 2, kItem, 2),
                  field(4, 3, kBack, 255), field(4, 3, kItem, 2)},
                 {{kItem, 2, 16, 210},
                  {kItem, 2, 48, 210},
                  {kItem, 2, 80, 210},
                  {kItem, 2, 112, 210}},
                 {{16, 242, 143, 265}},
                 {}},
        // Glyph 14 lies past the 1792 bytes of the test item.fnt: black. From
        // 15 on the glyph would reach past the table: nothing is drawn, so the
        // title stays above the round area.
        ViewCase{"ItemCodesPastTheTable",
                 {field(0, 1, kItem, 14), field(0, 2, kItem, 15), field(0, 3, kItem, 200),
                  field(0, 4, kItem, 255)},
                 {},
                 {{48, 0, 79, 4}, {48, 14, 79, 17}},
                 {{80, 0, 175, 17}}},
        // The wall's upper pieces stand above the screen and on the menu line;
        // the lowest rows of the piece at y = -6 are still to be seen.
        ViewCase{"WallInRow0",
                 {field(0, 7, kBack, 8)},
                 {{kBack, 1, 240, 18}, {kBack, 8, 240, -6}},
                 {},
                 {{0, 0, 239, 1}, {272, 0, 639, 1}}},
        ViewCase{"LadderInRow6ReachesThePaletteStrip",
                 {field(6, 5, kBack, 5)},
                 {{kBack, 5, 176, 354}, {kBack, 6, 176, 362}, {kBack, 6, 176, 370}},
                 {},
                 {{0, 378, 639, 399}, {16, 362, 175, 377}, {208, 362, 623, 377}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Item glyph `index` standing at (x, top), checked only where it is on the
// screen and outside the menu line (which the file menu writes again).
std::string item_rows_shown(const platform::Framebuffer& s, int x, int top, int index) {
  const e2e::Bytes table = e2e::test_item();
  for (int y = std::max(top, 0); y < top + 32; ++y) {
    if (y >= 5 && y <= 13) continue;
    for (int c = 0; c < 32; ++c) {
      const std::size_t at = static_cast<std::size_t>(index * 128 + (y - top) * 4 + c / 8);
      const int want = (table[at] >> (7 - c % 8)) & 1;
      if (s.pixel(x + c, y) != want) {
        return "pixel (" + std::to_string(x + c) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return "";
}

// Row 0's upper block starts at y = -14: glyph row 14 lands on y = 0, and
// nothing beside the glyph's column changes.
TEST(RoundView, ItemInRow0IsClippedAtTheTop) {
  e2e::WorkDir dir;
  const e2e::Run before = before_load(dir);
  const e2e::Run run = after_load(dir, {field(0, 5, kItem, 3)});
  ASSERT_EQ(run.status, 3) << run.error_text;
  EXPECT_EQ(item_rows_shown(run.screen, 176, -14, 3), "");
  EXPECT_EQ(e2e::same_region(run.screen, before.screen, 0, 0, 175, 17), "");
  EXPECT_EQ(e2e::same_region(run.screen, before.screen, 208, 0, 639, 17), "");
}

// In process: the whole redraw against the plain algorithm (clear the area,
// then each cell's tile and item where they stand) for a round of random
// codes on a screen of random pixels, with full and with short glyph tables.
e2e::Bytes padded(e2e::Bytes table, std::size_t size) {
  table.resize(size, 0);
  return table;
}

void random_screen(unsigned seed) {
  std::mt19937 generator(seed);
  for (auto& byte : platform::screen().bits()) byte = static_cast<std::uint8_t>(generator());
}

void draw_cell_by_cell() {
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(16, 18, 623, 361);
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 19; ++c) {
      const rounds::RoundCell& cell = rounds::rounddata[r][c];
      rounds::DrawTile(16 + 32 * c, 18 + 56 * r, cell.back);
      rounds::DrawItem(16 + 32 * c, 18 + 56 * r - 32, cell.item);
    }
  }
}

TEST(RoundView, RedrawMatchesDrawingCellByCell) {
  struct Tables {
    e2e::Bytes back;
    e2e::Bytes item;
  };
  // 300 bytes hold glyph 9 only in part: its last rows are black.
  const std::vector<Tables> tables{{padded(e2e::test_back(), 1000), padded(e2e::test_item(), 2000)},
                                   {padded(e2e::test_back(), 300), e2e::test_item()}};
  for (const Tables& t : tables) {
    pictures::backimg = t.back;
    pictures::itemimg = t.item;
    rounds::ApplyRoundBytes(round_keys::random_round(11), rounds::rounddata);
    // Mostly codes that draw something, with a few that do not.
    for (auto& row : rounds::rounddata) {
      for (rounds::RoundCell& cell : row) {
        cell.back %= 11;
        cell.item %= 16;
      }
    }
    platform::install(std::make_unique<platform::HeadlessBackend>(std::span<const std::uint8_t>{}));
    random_screen(12);
    draw_cell_by_cell();
    const platform::Framebuffer expected = platform::screen();
    random_screen(12);
    rounds::OutBackground();
    EXPECT_EQ(e2e::same_region(platform::screen(), expected, 0, 0, 639, 399), "");
  }
  platform::finish();
  rounds::ClearRound();
  pictures::backimg = {};
  pictures::itemimg = {};
}

}  // namespace
