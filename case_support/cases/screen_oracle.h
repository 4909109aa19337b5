// The pictures that the view and the palette strip must leave, painted pixel
// by pixel from the description of each, independently of putimage.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "editors/palette.h"
#include "platform/console/framebuffer.h"
#include "round/grid.h"
#include "round/round_file.h"
#include "round/round_terms.h"

namespace fuzzcases {

using platform::Framebuffer;

// Glyph `index` of `table` at a column x that is a multiple of 8 (every
// glyph of the editor stands so), clipped to the screen, bytes past the
// table's end black: what PutFonts must draw.
inline void paint_glyph(Framebuffer& fb, int x, int y, int width, int height, int index,
                        std::span<const std::uint8_t> table) {
  const int row_bytes = width / 8;
  const std::size_t start = static_cast<std::size_t>(row_bytes) * static_cast<std::size_t>(height) *
                            static_cast<std::size_t>(index);
  for (int r = 0; r < height; ++r) {
    if (y + r < 0 || y + r >= platform::kScreenHeight) continue;
    std::uint8_t* screen_row = fb.bits().data() + (y + r) * platform::kRowBytes;
    for (int j = 0; j < row_bytes; ++j) {
      const int column_byte = x / 8 + j;
      if (column_byte < 0 || column_byte >= platform::kRowBytes) continue;
      const std::size_t at = start + static_cast<std::size_t>(row_bytes * r + j);
      screen_row[column_byte] = at < table.size() ? table[at] : 0;
    }
  }
}

// A fill whose left and right edges lie on byte edges: left a multiple of
// 8, right one less than a multiple of 8.
inline void paint_rectangle(Framebuffer& fb, int left, int top, int right, int bottom, int colour) {
  for (int y = std::max(top, 0); y <= std::min(bottom, platform::kScreenHeight - 1); ++y) {
    std::uint8_t* row = fb.bits().data() + y * platform::kRowBytes;
    std::fill(row + left / 8, row + (right + 1) / 8, colour ? 0xFF : 0x00);
  }
}

struct GlyphTables {
  std::span<const std::uint8_t> back;
  std::span<const std::uint8_t> item;
};

inline void paint_tile(Framebuffer& fb, int x, int y, std::uint8_t back, const GlyphTables& tables) {
  const auto tile = [&](int glyph_y, int glyph) { paint_glyph(fb, x, glyph_y, 32, 8, glyph, tables.back); };
  switch (rounds::tile_kind(back)) {
    case rounds::TileKind::kRoad:
    case rounds::TileKind::kBridge:
      tile(y, back);
      break;
    case rounds::TileKind::kLadder:  // its two lower pieces hang below the tile line
      tile(y, 5);
      tile(y + 8, 6);
      tile(y + 16, 6);
      break;
    case rounds::TileKind::kWall:  // a road piece with four wall pieces stacked above
      tile(y, 1);
      for (int piece = 1; piece <= 4; ++piece) tile(y - 8 * piece, 8);
      break;
    case rounds::TileKind::kBlank:
    case rounds::TileKind::kNone:
      break;
  }
}

// What OutBackground must leave: the (extended) round area cleared, then
// every cell's tile and then its item; item glyphs past the table's end are
// not drawn.
inline void paint_round_view(Framebuffer& fb, const rounds::RoundData& round, const GlyphTables& tables) {
  paint_rectangle(fb, rounds::kAreaLeft, rounds::kAreaTop, rounds::kAreaRight, rounds::kAreaBottom, 0);
  for (int r = 0; r < rounds::kRows; ++r) {
    for (int c = 0; c < rounds::kColumns; ++c) {
      const rounds::RoundCell& cell = round[r][c];
      paint_tile(fb, rounds::cell_x(c), rounds::cell_y(r), cell.back, tables);
      const std::size_t glyph_end = (static_cast<std::size_t>(cell.item) + 1) * 128;
      if (cell.item != 0 && glyph_end <= tables.item.size()) {
        paint_glyph(fb, rounds::cell_x(c), rounds::upper_block_y(r), 32, 32, cell.item, tables.item);
      }
    }
  }
}

// What OutPalette must leave: a white strip with glyphs 0..n-1 in the slots.
inline void paint_palette(Framebuffer& fb, std::span<const std::uint8_t> table, int n, int height) {
  paint_rectangle(fb, 0, editors::kStripTop, editors::kStripRight, editors::kStripBottom, 1);
  for (int k = 0; k < n; ++k) {
    paint_glyph(fb, editors::kSlotSize * k, editors::kStripTop, editors::kSlotSize, height, k, table);
  }
}

inline void invert_slot(Framebuffer& fb, int slot) {
  for (int y = editors::kStripTop; y <= editors::kStripBottom; ++y) {
    std::uint8_t* slot_row = fb.bits().data() + y * platform::kRowBytes + slot * editors::kSlotSize / 8;
    for (int j = 0; j < editors::kSlotSize / 8; ++j) slot_row[j] = static_cast<std::uint8_t>(~slot_row[j]);
  }
}

// Empty when rows top..bottom of the two screens are equal, else the first
// pixel that differs.
inline std::string first_difference(const Framebuffer& actual, const Framebuffer& expected,
                                    int top = 0, int bottom = platform::kScreenHeight - 1) {
  const std::size_t from = static_cast<std::size_t>(top) * platform::kRowBytes;
  const std::size_t count = static_cast<std::size_t>(bottom - top + 1) * platform::kRowBytes;
  if (std::memcmp(actual.bits().data() + from, expected.bits().data() + from, count) == 0) return "";
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      if (actual.pixel(x, y) != expected.pixel(x, y)) {
        return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
               std::to_string(actual.pixel(x, y)) + ", expected " + std::to_string(expected.pixel(x, y));
      }
    }
  }
  return "";
}

}  // namespace fuzzcases
