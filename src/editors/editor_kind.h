// What makes one editor different from the other, its cursor and the keys
// of its loop.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "editors/edit_history.h"
#include "editors/editor_title.h"
#include "platform/console/key_codes.h"
#include "round/grid.h"
#include "round/round_file.h"
#include "round/round_terms.h"

namespace editors {

struct CursorBounds {
  int least_x;
  int least_y;
  int greatest_x;
  int greatest_y;
};

// Every column, from the cursor's y on its first row to its y on its last.
constexpr CursorBounds every_column(int least_y, int greatest_y) {
  return {rounds::cell_x(0), least_y, rounds::cell_x(rounds::kColumns - 1), greatest_y};
}

struct Cursor {
  int x;
  int y;
};

// What makes one editor different from the other.
struct EditorKind {
  // Read when the editor starts: the tables are loaded at start-up.
  const std::vector<std::uint8_t>* palette_table;
  int palette_glyphs;
  int palette_glyph_height;
  CursorBounds bounds;
  void (*frame)(int x, int y);
  rounds::Block (*frame_outline)(int x, int y);
  void (*show_cell)(Cursor cursor);
  // The fields the editor writes, and the one of them a slot's number goes
  // into.
  std::span<const rounds::CellField> owned;
  rounds::CellField code_field;
  // Whether the editor places a cell holding `placed` (its code and
  // answers) on the row; a refused cell keeps its fields.
  bool (*accepts)(const rounds::RoundCell& placed, int row);
  // Writes the placing panel for the slot, asks its questions and returns
  // the fields a placement of it stores; only for a slot that `accepts`.
  rounds::RoundCell (*ask)(int slot);
  // The fields a placement of the cell's code stores, with the cell's own
  // values as the answers: what a paste or a mirror writes.
  rounds::RoundCell (*as_placed)(const rounds::RoundCell& cell);
  // With the frame off: the deletion key's drawing, fields and panel.
  void (*erase)(Cursor cursor);
  TitlePlace title_place;
  // How far the cursor's y stands above its cell's tile line: 0 where the
  // frame is on the tile line, the upper block's height where it frames
  // the item.
  int cursor_rise;
  EditHistory* history;
  // With the frame off, a change drawn again as it was made (redo), and
  // the cell as it now is where that change drew (undo).
  void (*redraw_change)(Cursor cursor, const CellChange& change);
  void (*draw_undone)(Cursor cursor, const CellChange& change);
  // With the frame off, the cell of a region command's change as the round
  // view shows it now, in the blocks that the change's tile or item touch.
  void (*draw_as_view)(const CellChange& change);
};

inline constexpr int kMoveUp = '8';
inline constexpr int kMoveDown = '2';
inline constexpr int kMoveLeft = '4';
inline constexpr int kMoveRight = '6';
inline constexpr int kPlace = '0';
inline constexpr int kDelete = '.';
inline constexpr int kLeave = platform::keys::kEnter;
inline constexpr int kUndo = platform::keys::kCtrlZ;  // the original ignored it
inline constexpr int kRedo = platform::keys::kCtrlY;
// The region keys; the original ignored them too.
inline constexpr int kMark = platform::keys::kCtrlK;
inline constexpr int kDropMark = platform::keys::kEscape;
inline constexpr int kCopy = platform::keys::kCtrlC;
inline constexpr int kCut = platform::keys::kCtrlX;
inline constexpr int kPaste = platform::keys::kCtrlV;
inline constexpr int kFill = platform::keys::kCtrlF;
inline constexpr int kMirror = platform::keys::kCtrlR;

// One step of the cursor for a move key, wrapping at the bounds.
Cursor StepCursor(Cursor cursor, int key, const CursorBounds& bounds);

// The cell under the cursor, and the cursor on a cell: none outside the
// editor's bounds.
rounds::CellPlace CellOfCursor(const EditorKind& kind, Cursor cursor);
std::optional<Cursor> CursorOnCell(const EditorKind& kind, rounds::CellPlace cell);

}  // namespace editors
