#include "round/round_view.h"

#include "pictures/pictures.h"
#include "platform/services.h"
#include "round/grid.h"
#include "round/round_file.h"

namespace rounds {
namespace {

void tile_glyph(int x, int y, int glyph) {
  pictures::PutFonts(x, y, pictures::kTileWidth, pictures::kTileHeight, glyph, pictures::backimg);
}

}  // namespace

void DrawTile(int x, int y, std::uint8_t back) {
  switch (back) {
    case 1: case 2: case 3: case 4: case kBridge: case 9:
      tile_glyph(x, y, back);
      break;
    case kLadder:
      tile_glyph(x, y, kLadder);
      tile_glyph(x, y + 8, kLadderLower);
      tile_glyph(x, y + 16, kLadderLower);
      break;
    case kWall:
      tile_glyph(x, y, 1);
      for (int piece_y = y - 32; piece_y < y; piece_y += 8) tile_glyph(x, piece_y, kWall);
      break;
    default:
      break;  // blank, the ladder's lower piece and codes without a tile
  }
}

void DrawItem(int x, int y, std::uint8_t item) {
  if (item == 0) return;
  if (!pictures::GlyphFits(pictures::itemimg.size(), pictures::kItemWidth, pictures::kItemHeight,
                           item)) {
    return;
  }
  pictures::PutFonts(x, y, pictures::kItemWidth, pictures::kItemHeight, item, pictures::itemimg);
}

void OutBackground() {
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const RoundCell& cell = rounddata[r][c];
      DrawTile(cell_x(c), cell_y(r), cell.back);
      DrawItem(cell_x(c), upper_block_y(r), cell.item);
    }
  }
}

}  // namespace rounds
