// The key loop both editors share: moves with wrap-around, slot choice,
// placement, deletion and leaving, around the cursor frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "editors/edit_history.h"
#include "editors/editor_title.h"
#include "platform/console/key_codes.h"
#include "round/grid.h"
#include "round/round_file.h"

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
  void (*show_cell)(Cursor cursor);
  // Called with the frame off; may ask questions in the info panel. False
  // when the slot places nothing there.
  bool (*place)(Cursor cursor, int slot);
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

// One step of the cursor for a move key, wrapping at the bounds.
Cursor StepCursor(Cursor cursor, int key, const CursorBounds& bounds);

// The cell under the cursor, and the cursor on a cell: none outside the
// editor's bounds.
rounds::CellPlace CellOfCursor(const EditorKind& kind, Cursor cursor);
std::optional<Cursor> CursorOnCell(const EditorKind& kind, rounds::CellPlace cell);

// Runs the editor from set-up until Enter.
void RunEditor(const EditorKind& kind);

}  // namespace editors
