#include "editors/editor_loop.h"

#include "editors/palette.h"
#include "help/help_keys.h"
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

namespace {

bool is_move(int key) {
  return key == kMoveUp || key == kMoveDown || key == kMoveLeft || key == kMoveRight;
}

int row_of(const EditorKind& kind, Cursor c) { return rounds::row_at_tile_line(c.y + kind.cursor_rise); }

rounds::RoundCell& cell_of(const EditorKind& kind, Cursor c) {
  return rounds::rounddata[row_of(kind, c)][rounds::column_at(c.x)];
}

void record_change(const EditorKind& kind, Cursor c, const rounds::RoundCell& before, bool erased) {
  kind.history->Record({static_cast<std::uint8_t>(row_of(kind, c)),
                        static_cast<std::uint8_t>(rounds::column_at(c.x)), before, cell_of(kind, c),
                        erased});
}

// The frame goes to the cell undone or redone, as it would by moves, and
// the panel shows that cell.
Cursor step_history(const EditorKind& kind, Cursor cursor, int key) {
  const std::optional<CellChange> change =
      key == kUndo ? kind.history->Undo() : kind.history->Redo();
  if (!change) return cursor;
  kind.frame(cursor.x, cursor.y);
  const Cursor at{rounds::cell_x(change->column), rounds::cell_y(change->row) - kind.cursor_rise};
  (key == kUndo ? kind.draw_undone : kind.redraw_change)(at, *change);
  kind.frame(at.x, at.y);
  kind.show_cell(at);
  return at;
}

}  // namespace

void RunEditor(const EditorKind& kind) {
  const help::F1OpensHelp f1_opens_help;  // its slot choice ignores F1's scan code
  PaletteStrip strip;
  strip.OutPalette(*kind.palette_table, kind.palette_glyphs, kind.palette_glyph_height);
  Cursor cursor{kind.bounds.least_x, kind.bounds.least_y};
  kind.frame(cursor.x, cursor.y);
  strip.MarkSlot();
  for (bool running = true; running;) {
    const int key = platform::getch();
    if (is_move(key)) {
      kind.frame(cursor.x, cursor.y);
      cursor = StepCursor(cursor, key, kind.bounds);
      kind.frame(cursor.x, cursor.y);
      kind.show_cell(cursor);
    } else if (key == kPlace || key == kDelete) {
      // Every picture of the cell changes while the frame is off.
      kind.frame(cursor.x, cursor.y);
      const rounds::RoundCell before = cell_of(kind, cursor);
      bool changed = true;
      if (key == kPlace) {
        changed = kind.place(cursor, strip.selected_slot());
      } else {
        kind.erase(cursor);
      }
      if (changed) record_change(kind, cursor, before, key == kDelete);
      kind.frame(cursor.x, cursor.y);
    } else if (key == kExtendedPrefix) {
      strip.ChooseSlot(platform::getch());
    } else if (key == kUndo || key == kRedo) {
      cursor = step_history(kind, cursor, key);
    } else if (key == kLeave) {
      running = false;
      kind.frame(cursor.x, cursor.y);
      strip.RestoreSlot();
    }
  }
}

}  // namespace editors
