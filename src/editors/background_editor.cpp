#include "editors/background_editor.h"

#include "editors/editor_loop.h"
#include "editors/info_panel.h"
#include "editors/palette.h"
#include "pictures/pictures.h"
#include "platform/services.h"
#include "prompts/input_fields.h"
#include "round/grid.h"
#include "round/round_file.h"
#include "round/round_view.h"

namespace editors {
namespace {

using rounds::RoundCell;

constexpr int kBottomRowY = rounds::cell_y(rounds::kRows - 1);  // 354
constexpr int kMoveFieldX = 544;

RoundCell& cell_under(Cursor c) {
  return rounds::rounddata[rounds::row_at_tile_line(c.y)][rounds::column_at(c.x)];
}

const char* tile_name(std::uint8_t back) {
  switch (back) {
    case rounds::kBlank: return "BLANK";
    case 1: case 2: case 3: case 4: case 9: return "GILL";
    case rounds::kLadder: return "SADARI";
    case rounds::kBridge: return "DARI";
    case rounds::kWall: return "BYUCK";
    default: return nullptr;
  }
}

void show_cell(Cursor c) {
  ErasePanel();
  const RoundCell& cell = cell_under(c);
  const char* name = tile_name(cell.back);
  if (!name) return;
  PanelText(kPanelLeft, kPanelLine1, name);
  if (cell.back == rounds::kBridge) {
    PanelText(kPanelLeft, kPanelLine3, "0.L 1.R ..");
    PanelNumber(kMoveFieldX, kPanelLine3, cell.backmove);
  }
}

void fill_black(int left, int top, int right, int bottom) {
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(left, top, right, bottom);
}

void erase_upper_block(Cursor c) { fill_black(c.x, c.y - 32, c.x + 31, c.y - 1); }

// On the bottom row the lower block would reach into the palette strip.
void erase_lower_block(Cursor c) {
  if (c.y != kBottomRowY) fill_black(c.x, c.y + 8, c.x + 31, c.y + 23);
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
  return static_cast<std::uint8_t>(prompts::InputNumber(kMoveFieldX, kPanelLine3, 1));
}

void place(Cursor c, int slot) {
  RoundCell& cell = cell_under(c);
  const int row = rounds::row_at_tile_line(c.y);
  ErasePanel();
  switch (slot) {
    case 0: case 1: case 2: case 3: case 4: case 9:
      PanelText(kPanelLeft, kPanelLine1, tile_name(static_cast<std::uint8_t>(slot)));
      place_flat_tile(c, cell, slot, 0);
      break;
    case rounds::kLadder:
      if (row == 0 || row == rounds::kRows - 1) break;
      PanelText(kPanelLeft, kPanelLine1, "SADARI");
      clear_old_wall(c, cell);
      store(cell, rounds::kLadder, 0);
      rounds::DrawTile(c.x, c.y, rounds::kLadder);
      break;
    case rounds::kBridge: {
      PanelText(kPanelLeft, kPanelLine1, "DARI");
      const std::uint8_t move = ask_bridge_move();
      place_flat_tile(c, cell, slot, move);
      break;
    }
    case rounds::kWall:
      if (row == 0) break;
      PanelText(kPanelLeft, kPanelLine1, "BYUCK");
      store(cell, rounds::kWall, 0);
      rounds::DrawTile(c.x, c.y, rounds::kWall);
      break;
    default:
      break;  // slot 6 and the white slots place nothing
  }
}

void erase(Cursor c) {
  RoundCell& cell = cell_under(c);
  fill_black(c.x, c.y, c.x + 31, c.y + 7);
  clear_old_wall(c, cell);
  erase_lower_block(c);
  store(cell, 0, 0);
  ErasePanel();
  PanelText(kPanelLeft, kPanelLine1, "BLANK");
}

std::span<const std::uint8_t> palette_table() { return pictures::backimg; }

constexpr EditorKind kBackgroundEditor{
    palette_table,
    10,
    pictures::kTileHeight,
    {16, 18, 592, 354},
    BackBox,
    show_cell,
    place,
    erase,
};

}  // namespace

void EditBack() { RunEditor(kBackgroundEditor); }

}  // namespace editors
