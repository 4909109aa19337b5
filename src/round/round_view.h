// The picture of the whole round in the round area.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace rounds {

// Clears the round area and draws every cell's tile and item.
void OutBackground();

// OutBackground of the round a file's bytes hold, read as the load reads
// them onto the empty round; rounddata stays as it was.
void DrawRoundFile(std::span<const std::uint8_t> bytes);

// One 32 x 8 piece of a tile: its glyph in backimg and its place below the
// top of the cell's tile line.
struct TilePiece {
  int glyph;
  int dy;
};
struct TilePieces {
  std::array<TilePiece, 5> pieces;
  int count;
};

// The pieces the view draws for a tile code, in drawing order; none for the
// blank tile and the codes without a tile.
TilePieces tile_pieces(std::uint8_t back);

// The pictures of one tile, by its code, at the cell whose tile line is at
// (x, y): what the view and the background editor draw for it.
void DrawTile(int x, int y, std::uint8_t back);
// The item glyph in the upper block at (x, y); codes whose glyph would lie
// past the end of the item table draw nothing.
void DrawItem(int x, int y, std::uint8_t item);

// Some of the three blocks of a cell's column of pictures.
struct CellBlocks {
  bool upper = false;
  bool tile_line = false;
  bool lower = false;
};
// The given blocks of one cell of rounddata as the view shows them: each
// cleared, then the pieces of the cell's tile and its item glyph that lie
// in them.
void DrawCellBlocks(int row, int column, CellBlocks blocks);

}  // namespace rounds
