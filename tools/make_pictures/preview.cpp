/*
 * Draws mock-up screens from the glyph tables and saves them with the plain title. Each mock-up is
 * painted on its own copy of the title: one gets the tile palette, the other a sample round and
 * the item palette. Positions and tile pieces come from the editors' and round view's own
 * constants and functions, so the pictures follow those when they change. Glyphs pass through
 * glyph_block, which the title drawing uses too.
 */
#include "preview.h"

#include <array>
#include <string_view>

#include "editors/palette.h"
#include "glyph_art.h"
#include "platform/console/pbm.h"
#include "pictures/pictures.h"
#include "round/grid.h"
#include "round/round_file.h"
#include "round/round_terms.h"
#include "round/round_view.h"

namespace make_pictures {
namespace {

using editors::kSlotSize;
using editors::kStripRight;
using editors::kStripTop;

// A round to show every tile and item in place: one character a cell,
// '.' for 0, digits, then 'a' to 'd' for 10 to 13.
constexpr std::array<std::string_view, 7> kSampleTiles{
    "9999999999999999999", "1111150007771222222", "3333333335333344444",
    "4444444444444444440", "2222222211112222222", "3333330000333335333",
    "1811181111222222222"};
// Laid over the tiles cell by cell; '.' here means that the cell has no item.
constexpr std::array<std::string_view, 7> kSampleItems{
    "...................", "..1....2...3.......", "...4......5....6...",
    ".7.....8......9....", "..a...b..c.....d...", "....d..b....1......",
    "...........c..b...."};

// '.' is tested first because it sorts below '0' and would otherwise come out as -2. A letter
// counts on from 10, so 'd' gives 3 + 10 = 13.
int cell_code(char c) { return c == '.' ? 0 : c <= '9' ? c - '0' : c - 'a' + 10; }

void put_glyph(platform::Framebuffer& screen, std::span<const std::uint8_t> table, int width,
               int height, int index, int x, int y) {
  screen.putimage(x, y, glyph_block(table, width, height, index), platform::kCopyPut);
}

// Paints a white strip, then sets the glyphs side by side from its left end. The slot size doubles
// as the glyph width, so it must match the width the table was built with, or glyph_block would
// cut the table in the wrong places.
void draw_palette(platform::Framebuffer& screen, std::span<const std::uint8_t> table, int count,
                  int height) {
  screen.setfillstyle(platform::kSolidFill, 1);
  screen.bar(0, kStripTop, kStripRight, kStripTop + kSlotSize - 1);
  for (int k = 0; k < count; ++k) {
    put_glyph(screen, table, kSlotSize, height, k, kSlotSize * k, kStripTop);
  }
}

// The pieces the round view draws for the tile.
void draw_tile(platform::Framebuffer& screen, const GlyphTables& glyphs, int tile, int x, int y) {
  // A tile code is not a glyph number: one code can stand for several glyphs, each shifted down
  // from y by its dy.
  const rounds::TilePieces tile_pieces = rounds::tile_pieces(static_cast<std::uint8_t>(tile));
  for (int i = 0; i < tile_pieces.count; ++i) {
    const rounds::TilePiece& piece = tile_pieces.pieces[i];
    put_glyph(screen, glyphs.tiles, pictures::kTileWidth, pictures::kTileHeight, piece.glyph, x,
              y + piece.dy);
  }
}

void draw_sample_round(platform::Framebuffer& screen, const GlyphTables& glyphs) {
  // The canvas still shows the title, so the round's area is blacked out first.
  screen.setfillstyle(platform::kSolidFill, 0);
  screen.bar(rounds::kAreaLeft, rounds::kAreaTop, rounds::kAreaRight, rounds::kAreaBottom);
  // The samples hold 7 rows of 19 characters; the grid constants must not exceed that.
  for (int row = 0; row < rounds::kRows; ++row) {
    for (int column = 0; column < rounds::kColumns; ++column) {
      const int x = rounds::cell_x(column);
      draw_tile(screen, glyphs, cell_code(kSampleTiles[row][column]), x, rounds::cell_y(row));
      const int item = cell_code(kSampleItems[row][column]);
      // Items go on after the tile of their cell, and code 0 draws nothing.
      if (item != 0) {
        put_glyph(screen, glyphs.items, pictures::kItemWidth, pictures::kItemHeight, item, x,
                  rounds::upper_block_y(row));
      }
    }
  }
}

void write_preview(const std::filesystem::path& path, const platform::Framebuffer& screen) {
  // The failure comes back as a bool; throwing ArtError gives it the same way out as the other
  // faults.
  if (!platform::write_pbm(path.string(), screen)) {
    throw ArtError(path.string() + ": cannot be written");
  }
}

}  // namespace

void write_previews(const std::filesystem::path& folder, const platform::Framebuffer& title,
                    const GlyphTables& glyphs) {
  std::filesystem::create_directories(folder);
  write_preview(folder / "title.pbm", title);

  // A fresh copy for each mock-up keeps the drawing of one out of the other and leaves the
  // caller's title unchanged.
  platform::Framebuffer tiles = title;
  draw_palette(tiles, glyphs.tiles, rounds::kTileCodes, pictures::kTileHeight);
  write_preview(folder / "mockup-tiles.pbm", tiles);

  platform::Framebuffer round = title;
  draw_sample_round(round, glyphs);
  draw_palette(round, glyphs.items, rounds::kItemCodes, pictures::kItemHeight);
  write_preview(folder / "mockup-round.pbm", round);
}

}  // namespace make_pictures
