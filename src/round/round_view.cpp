#include "round/round_view.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "pictures/pictures.h"
#include "platform/console/services.h"
#include "round/grid.h"
#include "round/round_file.h"
#include "round/round_terms.h"

namespace rounds {
namespace {

using Table = std::span<const std::uint8_t>;

bool item_drawn(std::uint8_t item) {
  return item != 0 && pictures::GlyphFits(pictures::itemimg.size(), pictures::kItemWidth,
                                          pictures::kItemHeight, item);
}

// Tiles and items share one width, a whole number of bytes.
constexpr int kGlyphWidth = pictures::kTileWidth;
static_assert(pictures::kItemWidth == kGlyphWidth && kGlyphWidth % 8 == 0);

constexpr int kAreaWidth = kAreaRight - kAreaLeft + 1;
constexpr int kAreaHeight = kAreaBottom - kAreaTop + 1;
constexpr int kAreaRowBytes = kAreaWidth / 8;
static_assert(kAreaLeft % 8 == 0 && kAreaWidth % 8 == 0);

// The cleared round area with every glyph that lies wholly inside it,
// composed off screen and put on the screen in one go: a full redraw then
// costs one pass over the area instead of a clear and a put per glyph.
class AreaPicture {
 public:
  AreaPicture() : block_(platform::imagesize(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom), 0) {
    platform::write_block_header(block_, kAreaWidth, kAreaHeight);
  }

  static bool holds(int x, int y, int height) {
    const bool inside = x >= kAreaLeft && x + kGlyphWidth - 1 <= kAreaRight && y >= kAreaTop &&
                        y + height - 1 <= kAreaBottom;
    return inside && (x - kAreaLeft) % 8 == 0;
  }

  // As PutFonts draws a glyph: bytes past the table's end are black.
  void put_glyph(int x, int y, int height, int index, Table table) {
    constexpr std::size_t kGlyphRowBytes = kGlyphWidth / 8;
    const std::size_t glyph_bytes = kGlyphRowBytes * static_cast<std::size_t>(height);
    const std::size_t first = glyph_bytes * static_cast<std::size_t>(index);
    const std::size_t held = first < table.size() ? std::min(glyph_bytes, table.size() - first) : 0;
    std::uint8_t* out = &block_[4 + (y - kAreaTop) * kAreaRowBytes + (x - kAreaLeft) / 8];
    for (std::size_t row = 0; row < glyph_bytes; row += kGlyphRowBytes, out += kAreaRowBytes) {
      if (row + kGlyphRowBytes <= held) {
        std::memcpy(out, &table[first + row], kGlyphRowBytes);
        continue;
      }
      for (std::size_t b = 0; b < kGlyphRowBytes; ++b) {
        out[b] = row + b < held ? table[first + row + b] : 0;
      }
    }
  }

  void show() const { platform::putimage(kAreaLeft, kAreaTop, block_, platform::kCopyPut); }

 private:
  std::vector<std::uint8_t> block_;
};

void put_on_screen(int x, int y, int height, int index, Table table) {
  pictures::PutFonts(x, y, kGlyphWidth, height, index, table);
}

template <typename Put>
void put_tile_glyphs(int x, int y_tile, std::uint8_t back, Put put) {
  const TilePieces tile = tile_pieces(back);
  for (int i = 0; i < tile.count; ++i) {
    put(x, y_tile + tile.pieces[i].dy, pictures::kTileHeight, tile.pieces[i].glyph,
        Table(pictures::backimg));
  }
}

// Every glyph of every cell in drawing order: a cell's tile, then its item.
template <typename Put>
void put_round_glyphs(Put put) {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const RoundCell& cell = rounddata[r][c];
      put_tile_glyphs(cell_x(c), cell_y(r), cell.back, put);
      if (item_drawn(cell.item)) {
        put(cell_x(c), upper_block_y(r), pictures::kItemHeight, cell.item,
            Table(pictures::itemimg));
      }
    }
  }
}

}  // namespace

TilePieces tile_pieces(std::uint8_t back) {
  switch (tile_kind(back)) {
    case TileKind::kRoad:
    case TileKind::kBridge:
      return {{{{back, 0}}}, 1};
    case TileKind::kLadder:
      return {{{{kLadder, 0}, {kLadderLower, 8}, {kLadderLower, 16}}}, 3};
    case TileKind::kWall:
      return {{{{kWallFoot, 0}, {kWall, -32}, {kWall, -24}, {kWall, -16}, {kWall, -8}}}, 5};
    case TileKind::kBlank:
    case TileKind::kNone:
      break;  // the view draws no glyph 0, and codes without a tile draw nothing
  }
  return {{}, 0};
}

void DrawTile(int x, int y, std::uint8_t back) { put_tile_glyphs(x, y, back, put_on_screen); }

void DrawItem(int x, int y, std::uint8_t item) {
  if (item_drawn(item)) put_on_screen(x, y, pictures::kItemHeight, item, pictures::itemimg);
}

namespace {

bool piece_in(CellBlocks blocks, int dy) {
  if (dy < 0) return blocks.upper;
  return dy < kTileLineHeight ? blocks.tile_line : blocks.lower;
}

void clear_block(const Block& block) {
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(block.left, block.top, block.right, block.bottom);
}

}  // namespace

void DrawCellBlocks(int row, int column, CellBlocks blocks) {
  const int x = cell_x(column);
  const int y = cell_y(row);
  if (blocks.upper) clear_block(upper_block_at(x, y));
  if (blocks.tile_line) clear_block(tile_line_at(x, y));
  if (blocks.lower) clear_block(lower_block_at(x, y));
  const RoundCell& cell = rounddata[row][column];
  put_tile_glyphs(x, y, cell.back, [&](int px, int py, int height, int index, Table table) {
    if (piece_in(blocks, py - y)) put_on_screen(px, py, height, index, table);
  });
  if (blocks.upper) DrawItem(x, upper_block_y(row), cell.item);
}

void OutBackground() {
  AreaPicture area;
  put_round_glyphs([&](int x, int y, int height, int index, Table table) {
    if (AreaPicture::holds(x, y, height)) area.put_glyph(x, y, height, index, table);
  });
  area.show();
  // The glyphs that reach out of the area never overlap it, so drawing them
  // after it keeps every pixel as a cell-by-cell redraw would leave it.
  put_round_glyphs([](int x, int y, int height, int index, Table table) {
    if (!AreaPicture::holds(x, y, height)) put_on_screen(x, y, height, index, table);
  });
}

void DrawRoundFile(std::span<const std::uint8_t> bytes) {
  const RoundData kept = rounddata;
  rounddata = RoundData{};
  ApplyRoundBytes(bytes, rounddata);
  OutBackground();
  rounddata = kept;
}

}  // namespace rounds
