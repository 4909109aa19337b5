// Where a cell of the round stands on the screen.
#pragma once

#include "round/round_file.h"

namespace rounds {

inline constexpr int kGridLeft = 16;
inline constexpr int kGridTop = 18;
inline constexpr int kColumnPitch = 32;
inline constexpr int kRowPitch = 56;  // upper block 32 + tile line 8 + lower block 16
inline constexpr int kUpperBlockHeight = 32;
inline constexpr int kTileLineHeight = 8;
inline constexpr int kLowerBlockHeight = 16;

// The round area the view clears: from row 0's tile line to the end of row
// 6's tile line (the extended clear, so no stale tile stays on row 6).
inline constexpr int kAreaLeft = 16;
inline constexpr int kAreaTop = 18;
inline constexpr int kAreaRight = 623;
inline constexpr int kAreaBottom = 361;

// Left column of a cell's pictures.
constexpr int cell_x(int column) { return kGridLeft + kColumnPitch * column; }
// Top of a cell's tile line.
constexpr int cell_y(int row) { return kGridTop + kRowPitch * row; }
constexpr int upper_block_y(int row) { return cell_y(row) - kUpperBlockHeight; }
constexpr int lower_block_y(int row) { return cell_y(row) + kTileLineHeight; }

// The three blocks of the cell whose pictures begin at column x and whose
// tile line begins at y, as inclusive pixel rectangles.
struct Block {
  int left;
  int top;
  int right;
  int bottom;
};
inline constexpr int kCellWidth = kColumnPitch;
constexpr Block block_of(int x, int top, int height) {
  return {x, top, x + kCellWidth - 1, top + height - 1};
}
constexpr Block upper_block_at(int x, int y) {
  return block_of(x, y - kUpperBlockHeight, kUpperBlockHeight);
}
constexpr Block tile_line_at(int x, int y) { return block_of(x, y, kTileLineHeight); }
constexpr Block lower_block_at(int x, int y) {
  return block_of(x, y + kTileLineHeight, kLowerBlockHeight);
}

constexpr int column_at(int x) { return (x - kGridLeft) / kColumnPitch; }

// The cell whose column of pictures (upper block, tile line, lower block)
// holds a screen pixel; row 0's upper block begins above the screen.
struct CellPlace {
  int row;
  int column;
  bool operator==(const CellPlace&) const = default;
};
inline constexpr CellPlace kNoCell{-1, -1};
// Tested against the grid's edges before any arithmetic, so that a point
// of any int is answered without overflow.
constexpr CellPlace cell_at_point(int x, int y) {
  const int first_top = upper_block_y(0);
  const bool inside = x >= kGridLeft && x < kGridLeft + kColumnPitch * kColumns && y >= first_top &&
                      y < first_top + kRowPitch * kRows;
  return inside ? CellPlace{(y - first_top) / kRowPitch, (x - kGridLeft) / kColumnPitch} : kNoCell;
}
constexpr int row_at_tile_line(int y) { return (y - kGridTop) / kRowPitch; }
constexpr int row_at_upper_block(int y) { return row_at_tile_line(y + kUpperBlockHeight); }

}  // namespace rounds
