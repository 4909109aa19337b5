#include "preview.h"

#include <array>
#include <string_view>

#include "editors/palette.h"
#include "glyph_art.h"
#include "platform/pbm.h"
#include "round/round_file.h"

namespace make_pictures {
namespace {

using editors::kSlotSize;
using editors::kStripRight;
using editors::kStripTop;
using rounds::kLadder;
using rounds::kLadderLower;
using rounds::kWall;

constexpr int kTileCount = 10;
constexpr int kItemCount = rounds::kItemCodes;
constexpr int kWallFoot = 1;

// A round to show every tile and item in place: one character a cell,
// '.' for 0, digits, then 'a' to 'd' for 10 to 13.
constexpr std::array<std::string_view, 7> kSampleTiles{
    "9999999999999999999", "1111150007771222222", "3333333335333344444",
    "4444444444444444440", "2222222211112222222", "3333330000333335333",
    "1811181111222222222"};
constexpr std::array<std::string_view, 7> kSampleItems{
    "...................", "..1....2...3.......", "...4......5....6...",
    ".7.....8......9....", "..a...b..c.....d...", "....d..b....1......",
    "...........c..b...."};

int cell_code(char c) { return c == '.' ? 0 : c <= '9' ? c - '0' : c - 'a' + 10; }

void put_glyph(platform::Framebuffer& screen, std::span<const std::uint8_t> table, int width,
               int height, int index, int x, int y) {
  screen.putimage(x, y, glyph_block(table, width, height, index), platform::kCopyPut);
}

void draw_palette(platform::Framebuffer& screen, std::span<const std::uint8_t> table, int count,
                  int height) {
  screen.setfillstyle(platform::kSolidFill, 1);
  screen.bar(0, kStripTop, kStripRight, kStripTop + kSlotSize - 1);
  for (int k = 0; k < count; ++k) {
    put_glyph(screen, table, kSlotSize, height, k, kSlotSize * k, kStripTop);
  }
}

void draw_tile(platform::Framebuffer& screen, const GlyphTables& glyphs, int tile, int x, int y) {
  const auto put = [&](int index, int at_y) { put_glyph(screen, glyphs.tiles, 32, 8, index, x, at_y); };
  if (tile == kLadder) {
    put(kLadder, y);
    put(kLadderLower, y + 8);
    put(kLadderLower, y + 16);
  } else if (tile == kWall) {
    put(kWallFoot, y);
    for (int piece = 1; piece <= 4; ++piece) put(kWall, y - 8 * piece);
  } else if (tile != 0 && tile != kLadderLower) {
    put(tile, y);
  }
}

void draw_sample_round(platform::Framebuffer& screen, const GlyphTables& glyphs) {
  screen.setfillstyle(platform::kSolidFill, 0);
  screen.bar(16, 18, 623, 353);
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 19; ++column) {
      const int x = 16 + 32 * column;
      const int y = 18 + 56 * row;
      draw_tile(screen, glyphs, cell_code(kSampleTiles[row][column]), x, y);
      const int item = cell_code(kSampleItems[row][column]);
      if (item != 0) put_glyph(screen, glyphs.items, 32, 32, item, x, y - 32);
    }
  }
}

void write_preview(const std::filesystem::path& path, const platform::Framebuffer& screen) {
  if (!platform::write_pbm(path.string(), screen)) {
    throw ArtError(path.string() + ": cannot be written");
  }
}

}  // namespace

void write_previews(const std::filesystem::path& folder, const platform::Framebuffer& title,
                    const GlyphTables& glyphs) {
  std::filesystem::create_directories(folder);
  write_preview(folder / "title.pbm", title);

  platform::Framebuffer tiles = title;
  draw_palette(tiles, glyphs.tiles, kTileCount, 8);
  write_preview(folder / "mockup-tiles.pbm", tiles);

  platform::Framebuffer round = title;
  draw_sample_round(round, glyphs);
  draw_palette(round, glyphs.items, kItemCount, 32);
  write_preview(folder / "mockup-round.pbm", round);
}

}  // namespace make_pictures
