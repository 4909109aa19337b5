/*
 * Moves the cursor by one cell pitch with wrap-around and converts between cursor positions and
 * cells. The cursor's y stands cursor_rise above the cell's tile line, so CellOfCursor adds it and
 * CursorOnCell takes it off; the two must stay each other's inverse.
 */
#include "editors/editor_kind.h"

namespace editors {

Cursor StepCursor(Cursor cursor, int key, const CursorBounds& b) {
  switch (key) {
    case kMoveUp:
      cursor.y -= rounds::kRowPitch;
      // Lands on the opposite bound itself, so the bounds must be cursor positions of real cells.
      if (cursor.y < b.least_y) cursor.y = b.greatest_y;
      break;
    case kMoveDown:
      cursor.y += rounds::kRowPitch;
      if (cursor.y > b.greatest_y) cursor.y = b.least_y;
      break;
    case kMoveLeft:
      cursor.x -= rounds::kColumnPitch;
      if (cursor.x < b.least_x) cursor.x = b.greatest_x;
      break;
    case kMoveRight:
      cursor.x += rounds::kColumnPitch;
      if (cursor.x > b.greatest_x) cursor.x = b.least_x;
      break;
    default:
      break;
  }
  return cursor;
}

rounds::CellPlace CellOfCursor(const EditorKind& kind, Cursor cursor) {
  return {rounds::row_at_tile_line(cursor.y + kind.cursor_rise), rounds::column_at(cursor.x)};
}

std::optional<Cursor> CursorOnCell(const EditorKind& kind, rounds::CellPlace cell) {
  // Checked first, as no cell has no coordinates to compute.
  if (cell == rounds::kNoCell) return std::nullopt;
  const Cursor cursor{rounds::cell_x(cell.column), rounds::cell_y(cell.row) - kind.cursor_rise};
  const CursorBounds& b = kind.bounds;
  const bool inside = cursor.x >= b.least_x && cursor.x <= b.greatest_x && cursor.y >= b.least_y &&
                      cursor.y <= b.greatest_y;
  return inside ? std::optional<Cursor>(cursor) : std::nullopt;
}

}  // namespace editors
