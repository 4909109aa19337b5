#include "editors/background_editor.h"

#include "editors/editor_loop.h"
#include "editors/info_panel.h"
#include "editors/palette.h"
#include "pictures/pictures.h"
#include "platform/services.h"
#include "prompts/input_fields.h"
#include "round/grid.h"
#include "round/round_file.h"
#include "round/round_terms.h"
#include "round/round_view.h"

namespace editors {
namespace {

using rounds::RoundCell;

constexpr int kBottomRowY = rounds::cell_y(rounds::kRows - 1);  // 354
constexpr int kMoveFieldX = 544;

RoundCell& cell_under(Cursor c) {
  return rounds::rounddata[rounds::row_at_tile_line(c.y)][rounds::column_at(c.x)];
}

void show_cell(Cursor c) {
  const RoundCell& cell = cell_under(c);
  const rounds::TileTerms& tile = rounds::tile_terms(cell.back);
  if (!PanelName(tile.name)) return;
  if (tile.kind == rounds::TileKind::kBridge) {
    PanelText(kPanelLeft, kPanelLine3, "0.L 1.R ..");
    PanelNumber(kMoveFieldX, kPanelLine3, cell.backmove);
  }
}

void fill_black(const rounds::Block& block) {
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(block.left, block.top, block.right, block.bottom);
}

void erase_upper_block(Cursor c) { fill_black(rounds::upper_block_at(c.x, c.y)); }

// On the bottom row the lower block would reach into the palette strip.
void erase_lower_block(Cursor c) {
  if (c.y != kBottomRowY) fill_black(rounds::lower_block_at(c.x, c.y));
}

// A tile replacing a wall takes the wall's upper pieces away first.
void clear_old_wall(Cursor c, const RoundCell& cell) {
  if (cell.back == rounds::kWall) erase_upper_block(c);
}

void store(RoundCell& cell, std::uint8_t back, std::uint8_t backmove) {
  cell.back = back;
  cell.backmove = backmove;
}

void tile_glyph(Cursor c, int glyph) {
  pictures::PutFonts(c.x, c.y, pictures::kTileWidth, pictures::kTileHeight, glyph,
                     pictures::backimg);
}

void place_flat_tile(Cursor c, RoundCell& cell, int slot, std::uint8_t backmove) {
  clear_old_wall(c, cell);
  store(cell, static_cast<std::uint8_t>(slot), backmove);
  tile_glyph(c, slot);
  erase_lower_block(c);
}

std::uint8_t ask_bridge_move() {
  PanelText(kPanelLeft, kPanelLine2, "First move?");
  PanelText(kPanelLeft, kPanelLine3, "0.L 1.R ..");
  const int move = prompts::InputNumber(kMoveFieldX, kPanelLine3, rounds::kBridgeMoveDigits);
  return static_cast<std::uint8_t>(move);
}

void place(Cursor c, int slot) {
  // Slot 6, the white slots and a ladder or wall on a row it needs room
  // around leave nothing but the erased panel.
  if (!rounds::tile_placed_on_row(slot, rounds::row_at_tile_line(c.y))) {
    ErasePanel();
    return;
  }
  const rounds::TileTerms& tile = rounds::tile_terms(slot);
  PanelName(tile.name);
  RoundCell& cell = cell_under(c);
  const auto code = static_cast<std::uint8_t>(slot);
  switch (tile.kind) {
    case rounds::TileKind::kBlank:
    case rounds::TileKind::kRoad:
      place_flat_tile(c, cell, slot, 0);
      break;
    case rounds::TileKind::kBridge:
      place_flat_tile(c, cell, slot, ask_bridge_move());
      break;
    case rounds::TileKind::kLadder:
      clear_old_wall(c, cell);
      store(cell, code, 0);
      rounds::DrawTile(c.x, c.y, code);
      break;
    case rounds::TileKind::kWall:  // its upper pieces cover the upper block
      store(cell, code, 0);
      rounds::DrawTile(c.x, c.y, code);
      break;
    case rounds::TileKind::kNone:
      break;
  }
}

void erase(Cursor c) {
  RoundCell& cell = cell_under(c);
  fill_black(rounds::tile_line_at(c.x, c.y));
  clear_old_wall(c, cell);
  erase_lower_block(c);
  store(cell, 0, 0);
  PanelName("BLANK");
}

constexpr EditorKind kBackgroundEditor{
    &pictures::backimg,
    rounds::kTileCodes,
    pictures::kTileHeight,
    every_column(rounds::cell_y(0), kBottomRowY),
    BackBox,
    show_cell,
    place,
    erase,
    TitlePlace::kBackgroundEditor,
    0,
};

}  // namespace

void EditBack() { RunEditor(kBackgroundEditor); }

}  // namespace editors
