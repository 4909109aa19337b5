// Rectangles of cells, and the round moved as a whole: mirrored left to
// right or shifted by whole cells.
#pragma once

#include "round/grid.h"
#include "round/round_file.h"

namespace rounds {

// The cells from row `top`, column `left` to row `bottom`, column `right`,
// all four included.
struct Region {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;

  constexpr int rows() const { return bottom - top + 1; }
  constexpr int columns() const { return right - left + 1; }
  bool operator==(const Region&) const = default;
};

// The rectangle with the two cells at opposite corners, in either order.
Region RegionBetween(CellPlace a, CellPlace b);

// A cell as it stands after a mirror left to right: a first move of 0 (left)
// becomes 1 (right) and 1 becomes 0, in a bridge's backmove and in the
// itemmove of an item that moves; every other value stays. Its own reverse.
RoundCell MirroredMoves(const RoundCell& cell);

// Every field of every cell, mirrored left to right with MirroredMoves:
// column c takes what column 18 - c held.
RoundData MirrorRound(const RoundData& round);

// Every cell moved down `rows` and right `columns` (negative: up, left).
// Cells pushed past an edge are dropped; the cells left behind are empty.
RoundData ShiftRound(const RoundData& round, int rows, int columns);

}  // namespace rounds
