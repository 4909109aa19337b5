#include "editors/editor_loop.h"

#include <cstdlib>

#include "editors/palette.h"
#include "shell/help_keys.h"
#include "platform/console/key_codes.h"
#include "platform/console/services.h"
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
  return {rounds::row_at_tile_line(cursor.y + kind.cursor_rise), rounds::column_at(cursor.x)};
}

std::optional<Cursor> CursorOnCell(const EditorKind& kind, rounds::CellPlace cell) {
  if (cell == rounds::kNoCell) return std::nullopt;
  const Cursor cursor{rounds::cell_x(cell.column), rounds::cell_y(cell.row) - kind.cursor_rise};
  const CursorBounds& b = kind.bounds;
  const bool inside = cursor.x >= b.least_x && cursor.x <= b.greatest_x && cursor.y >= b.least_y &&
                      cursor.y <= b.greatest_y;
  return inside ? std::optional<Cursor>(cursor) : std::nullopt;
}

namespace {

// Every key the loop acts on, and the whole keypad and the arrows, which
// belong to the editors even where they do nothing. A key the loop comes to
// act on belongs here too.
constexpr auto kEditorKeys = platform::KeySet{}
                                 .plain('0', '9')
                                 .plain(kDelete)
                                 .plain(kLeave)
                                 .plain(kUndo)
                                 .plain(kRedo)
                                 .extended(platform::keys::scan::kUp)
                                 .extended(platform::keys::scan::kDown)
                                 .extended(platform::keys::scan::kLeft)
                                 .extended(platform::keys::scan::kRight);

bool is_move(int key) {
  return key == kMoveUp || key == kMoveDown || key == kMoveLeft || key == kMoveRight;
}

rounds::RoundCell& cell_of(const EditorKind& kind, Cursor c) {
  const rounds::CellPlace cell = CellOfCursor(kind, c);
  return rounds::rounddata[cell.row][cell.column];
}

void record_change(const EditorKind& kind, Cursor c, const rounds::RoundCell& before, bool erased) {
  const rounds::CellPlace cell = CellOfCursor(kind, c);
  kind.history->Record({static_cast<std::uint8_t>(cell.row), static_cast<std::uint8_t>(cell.column),
                        before, cell_of(kind, c), erased});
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

// Every picture of the cell changes while the frame is off. Each placement
// made and each deletion is a step of the editor's history.
void change_cell(const EditorKind& kind, Cursor cursor, int key, const PaletteStrip& strip) {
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
}

// A press on another cell moves the frame there as the move keys would; the
// second press of a double click on the frame's cell places as keypad 0 does. A
// press on a slot selects it, and the wheel steps the slot as the arrows do.
Cursor follow_pointer(const EditorKind& kind, Cursor cursor, PaletteStrip& strip,
                      const platform::Pointer& pointer) {
  if (pointer.kind == platform::PointerKind::kWheel) {
    const int arrow = pointer.steps < 0 ? platform::keys::scan::kLeft : platform::keys::scan::kRight;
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
  const shell::F1OpensHelp f1_opens_help;  // its slot choice ignores F1's scan code
  const platform::ReaderKeys reader_keys(kEditorKeys);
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
    } else if (key == platform::keys::kExtendedPrefix) {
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
