#include "editors/background_editor.h"

#include <array>

#include "editors/editor_loop.h"
#include "editors/info_panel.h"
#include "editors/palette.h"
#include "editors/question_texts.h"
#include "pictures/pictures.h"
#include "platform/console/services.h"
#include "prompts/input_fields.h"
#include "round/grid.h"
#include "round/round_file.h"
#include "round/round_terms.h"
#include "round/round_view.h"

namespace editors {
namespace {

using rounds::RoundCell;

constexpr int kBottomRowY = rounds::cell_y(rounds::kRows - 1);  // 354

RoundCell& cell_under(Cursor c) {
  return rounds::rounddata[rounds::row_at_tile_line(c.y)][rounds::column_at(c.x)];
}

void show_cell(Cursor c) {
  const RoundCell& cell = cell_under(c);
  const rounds::TileTerms& tile = rounds::tile_terms(cell.back);
  if (!PanelName(tile.name)) return;
  if (tile.kind == rounds::TileKind::kBridge) {
    const Label& choices = kBridgeMoveText.second;
    PanelText(choices.x, choices.y, choices.text);
    PanelNumber(kBridgeMoveText.answer_x, kBridgeMoveText.answer_y, cell.backmove);
  }
}

void fill_black(const rounds::Block& block) {
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(block.left, block.top, block.right, block.bottom);
}

void erase_upper_block(Cursor c) { fill_black(rounds::upper_block_at(c.x, c.y)); }

void store(RoundCell& cell, std::uint8_t back, std::uint8_t backmove) {
  cell.back = back;
  cell.backmove = backmove;
}

void tile_glyph(Cursor c, int glyph) {
  pictures::PutFonts(c.x, c.y, pictures::kTileWidth, pictures::kTileHeight, glyph,
                     pictures::backimg);
}

// The blocks a placement or deletion draws in besides the tile line: a
// tile replacing a wall takes the wall's upper pieces away, a wall covers
// the upper block with its own; every tile but a wall clears or fills the
// lower block, except on the bottom row, where it would reach into the
// palette strip.
rounds::CellBlocks blocks_drawn(Cursor c, std::uint8_t old_back, std::uint8_t back, bool erased) {
  const bool wall_placed = !erased && rounds::tile_kind(back) == rounds::TileKind::kWall;
  return {old_back == rounds::kWall || wall_placed, true, !wall_placed && c.y != kBottomRowY};
}

void draw_tile_change(Cursor c, std::uint8_t old_back, std::uint8_t back, bool erased) {
  const rounds::CellBlocks blocks = blocks_drawn(c, old_back, back, erased);
  const bool wall_placed = !erased && rounds::tile_kind(back) == rounds::TileKind::kWall;
  if (erased) fill_black(rounds::tile_line_at(c.x, c.y));
  if (blocks.upper && !wall_placed) erase_upper_block(c);
  if (erased) {
    if (blocks.lower) fill_black(rounds::lower_block_at(c.x, c.y));
    return;
  }
  switch (rounds::tile_kind(back)) {
    case rounds::TileKind::kBlank:
    case rounds::TileKind::kRoad:
    case rounds::TileKind::kBridge:
      tile_glyph(c, back);
      if (blocks.lower) fill_black(rounds::lower_block_at(c.x, c.y));
      break;
    case rounds::TileKind::kLadder:
    case rounds::TileKind::kWall:
      rounds::DrawTile(c.x, c.y, back);
      break;
    case rounds::TileKind::kNone:  // never placed
      break;
  }
}

std::uint8_t ask_bridge_move() {
  for (const Label& label : {kBridgeMoveText.first, kBridgeMoveText.second}) {
    PanelText(label.x, label.y, label.text);
  }
  const int move =
      prompts::InputNumber(kBridgeMoveText.answer_x, kBridgeMoveText.answer_y, rounds::kBridgeMoveDigits);
  return static_cast<std::uint8_t>(move);
}

// Slot 6, the white slots and a ladder or wall on a row it needs room
// around are refused, and so is any tile code the palette does not offer.
bool accepts(const RoundCell& placed, int row) { return rounds::tile_placed_on_row(placed.back, row); }

RoundCell as_placed(const RoundCell& cell) {
  RoundCell placed{};
  store(placed, cell.back, cell.back == rounds::kBridge ? cell.backmove : 0);
  return placed;
}

RoundCell ask(int slot) {
  const rounds::TileTerms& tile = rounds::tile_terms(slot);
  PanelName(tile.name);
  RoundCell placed{};
  const std::uint8_t backmove = tile.kind == rounds::TileKind::kBridge ? ask_bridge_move() : 0;
  store(placed, static_cast<std::uint8_t>(slot), backmove);
  return placed;
}

void erase(Cursor c) {
  RoundCell& cell = cell_under(c);
  draw_tile_change(c, cell.back, 0, true);
  store(cell, 0, 0);
  PanelName("BLANK");
}

void redraw_change(Cursor c, const CellChange& change) {
  draw_tile_change(c, change.before.back, change.after.back, change.erased);
}

void draw_undone(Cursor c, const CellChange& change) {
  rounds::DrawCellBlocks(change.row, change.column,
                         blocks_drawn(c, change.before.back, change.after.back, change.erased));
}

// A tile's blocks as the round view shows them: the upper block where a
// wall was or is (never row 0's, which reaches into the menu line), the
// tile line, and the lower block above the bottom row.
void draw_as_view(const CellChange& change) {
  const bool wall = change.before.back == rounds::kWall || change.after.back == rounds::kWall;
  rounds::DrawCellBlocks(change.row, change.column,
                         {wall && change.row > 0, true, change.row != rounds::kRows - 1});
}

constexpr std::array<rounds::CellField, 2> kTileFields{&RoundCell::back, &RoundCell::backmove};
EditHistory history(kTileFields);

constexpr EditorKind kBackgroundEditor{
    &pictures::backimg,
    rounds::kTileCodes,
    pictures::kTileHeight,
    every_column(rounds::cell_y(0), kBottomRowY),
    BackBox,
    BackBoxOutline,
    show_cell,
    kTileFields,
    &RoundCell::back,
    accepts,
    ask,
    as_placed,
    erase,
    TitlePlace::kBackgroundEditor,
    0,
    &history,
    redraw_change,
    draw_undone,
    draw_as_view,
};

}  // namespace

void EditBack() { RunEditor(kBackgroundEditor); }

}  // namespace editors
