#include "editors/editor_loop.h"

#include <cstdlib>

#include "editors/palette.h"
#include "platform/services.h"
#include "round/grid.h"

namespace editors {

Cursor StepCursor(Cursor cursor, int key, const CursorBounds& b) {
  switch (key) {
    case kMoveUp:
      cursor.y -= rounds::kRowPitch;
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
  return {rounds::row_at_tile_line(cursor.y - kind.cursor_offset_y), rounds::column_at(cursor.x)};
}

std::optional<Cursor> CursorOnCell(const EditorKind& kind, rounds::CellPlace cell) {
  if (cell == rounds::kNoCell) return std::nullopt;
  const Cursor cursor{rounds::cell_x(cell.column), rounds::cell_y(cell.row) + kind.cursor_offset_y};
  const CursorBounds& b = kind.bounds;
  const bool inside = cursor.x >= b.least_x && cursor.x <= b.greatest_x && cursor.y >= b.least_y &&
                      cursor.y <= b.greatest_y;
  return inside ? std::optional<Cursor>(cursor) : std::nullopt;
}

namespace {

bool is_move(int key) {
  return key == kMoveUp || key == kMoveDown || key == kMoveLeft || key == kMoveRight;
}

void show_title(const EditorKind& kind, Cursor cursor, const PaletteStrip& strip) {
  const rounds::CellPlace cell = CellOfCursor(kind, cursor);
  ShowEditorTitle(kind.title_place, strip.selected_slot(), cell.row, cell.column);
}

Cursor move_frame(const EditorKind& kind, Cursor from, Cursor to) {
  kind.frame(from.x, from.y);
  kind.frame(to.x, to.y);
  kind.show_cell(to);
  return to;
}

// Every picture of the cell changes while the frame is off.
void change_cell(const EditorKind& kind, Cursor cursor, int key, const PaletteStrip& strip) {
  kind.frame(cursor.x, cursor.y);
  if (key == kPlace) {
    kind.place(cursor, strip.selected_slot());
  } else {
    kind.erase(cursor);
  }
  kind.frame(cursor.x, cursor.y);
}

// A press on another cell moves the frame there as the move keys would; the
// second press of a double click on the frame's cell places as keypad 0 does. A
// press on a slot selects it, and the wheel steps the slot as the arrows do.
Cursor follow_pointer(const EditorKind& kind, Cursor cursor, PaletteStrip& strip,
                      const platform::Pointer& pointer) {
  if (pointer.kind == platform::PointerKind::kWheel) {
    const int arrow = pointer.steps < 0 ? kLeftArrow : kRightArrow;
    for (int step = 0; step < std::abs(pointer.steps); ++step) strip.ChooseSlot(arrow);
    return cursor;
  }
  if (const int slot = slot_at_point(pointer.x, pointer.y); slot >= 0) {
    strip.SelectSlot(slot);
    return cursor;
  }
  const std::optional<Cursor> target =
      CursorOnCell(kind, rounds::cell_at_point(pointer.x, pointer.y));
  if (!target) return cursor;
  const bool on_frame = target->x == cursor.x && target->y == cursor.y;
  if (!on_frame) return move_frame(kind, cursor, *target);
  // No move key brings the frame where it is: a plain press there changes
  // nothing, so the panel keeps a placement's answers.
  if (pointer.kind == platform::PointerKind::kDoublePress) change_cell(kind, cursor, kPlace, strip);
  return cursor;
}

}  // namespace

void RunEditor(const EditorKind& kind) {
  PaletteStrip strip;
  strip.OutPalette(*kind.palette_table, kind.palette_glyphs, kind.palette_glyph_height);
  Cursor cursor{kind.bounds.least_x, kind.bounds.least_y};
  kind.frame(cursor.x, cursor.y);
  strip.MarkSlot();
  for (bool running = true; running;) {
    show_title(kind, cursor, strip);
    const platform::Input input = platform::next_input();
    if (const auto* pointer = std::get_if<platform::Pointer>(&input)) {
      cursor = follow_pointer(kind, cursor, strip, *pointer);
      continue;
    }
    const int key = std::get<int>(input);
    if (is_move(key)) {
      cursor = move_frame(kind, cursor, StepCursor(cursor, key, kind.bounds));
    } else if (key == kPlace || key == kDelete) {
      change_cell(kind, cursor, key, strip);
    } else if (key == kExtendedPrefix) {
      strip.ChooseSlot(platform::getch());
    } else if (key == kLeave) {
      running = false;
      kind.frame(cursor.x, cursor.y);
      strip.RestoreSlot();
    }
  }
}

}  // namespace editors
