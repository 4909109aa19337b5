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
      if (key == kPlace) {
        kind.place(cursor, strip.selected_slot());
      } else {
        kind.erase(cursor);
      }
      kind.frame(cursor.x, cursor.y);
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
