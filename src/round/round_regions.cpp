/*
 * Builds changed copies of a round, and the rectangle between two cells. MirrorRound passes each
 * cell through MirroredMoves, so stored directions flip along with positions; ShiftRound looks up
 * a source for each target cell. The input round is never written.
 */
#include "round/round_regions.h"

#include <algorithm>

#include "round/round_terms.h"

namespace rounds {
namespace {

// Values above 1 come back unchanged, so mirroring twice restores every byte.
std::uint8_t other_side(std::uint8_t move) {
  if (move == 0) return 1;
  if (move == 1) return 0;
  return move;
}

}  // namespace

Region RegionBetween(CellPlace a, CellPlace b) {
  return {std::min(a.row, b.row), std::min(a.column, b.column), std::max(a.row, b.row),
          std::max(a.column, b.column)};
}

RoundCell MirroredMoves(const RoundCell& cell) {
  RoundCell mirrored = cell;
  if (cell.back == kBridge) mirrored.backmove = other_side(cell.backmove);
  // The blank item, fire, cross and box ask for no move, so their itemmove stays.
  if (item_uses(cell.item, &RoundCell::itemmove)) mirrored.itemmove = other_side(cell.itemmove);
  return mirrored;
}

RoundData MirrorRound(const RoundData& round) {
  RoundData mirrored{};
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) mirrored[r][c] = MirroredMoves(round[r][kColumns - 1 - c]);
  }
  return mirrored;
}

RoundData ShiftRound(const RoundData& round, int rows, int columns) {
  RoundData shifted{};
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      // Wide enough for any int offsets: the sums are made in long long.
      const long long from_r = static_cast<long long>(r) - rows;
      // With columns = 2, column 5 takes column 3, while columns 0 and 1 get -2 and -1, fail the
      // test below and stay empty.
      const long long from_c = static_cast<long long>(c) - columns;
      if (from_r >= 0 && from_r < kRows && from_c >= 0 && from_c < kColumns) {
        shifted[r][c] = round[static_cast<std::size_t>(from_r)][static_cast<std::size_t>(from_c)];
      }
    }
  }
  return shifted;
}

}  // namespace rounds
