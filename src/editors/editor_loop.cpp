/*
 * Runs an editor from the first drawing of palette and frame until Enter, handling one key or
 * pointer input per turn. The handlers share the EditorRun, with its cursor, mark, slot strip and
 * stroke, and reach what differs between editors through the functions of its kind. Calling frame
 * again at the same place takes the frame off, so cells are drawn between two such calls. A change
 * is written to the round before it goes into the history, which compares the two.
 */
#include "editors/editor_loop.h"

#include "editors/editor_run.h"
#include "editors/info_panel.h"
#include "editors/palette.h"
#include "platform/console/ignored_keys.h"
#include "platform/console/key_codes.h"
#include "platform/console/services.h"
#include "round/grid.h"

namespace editors {

rounds::CellPlace FrameCell(const EditorRun& run) { return CellOfCursor(run.kind, run.cursor); }

rounds::Region CurrentRegion(const EditorRun& run) {
  const rounds::CellPlace frame = FrameCell(run);
  // Without a mark both corners are the frame's own cell.
  return rounds::RegionBetween(run.mark.value_or(frame), frame);
}

rounds::RoundCell& CellAt(rounds::CellPlace cell) { return rounds::rounddata[cell.row][cell.column]; }

// With quietly set the panel keeps its text, as when painting passes over many cells.
void MoveFrame(EditorRun& run, Cursor to, bool quietly) {
  run.kind.frame(run.cursor.x, run.cursor.y);
  run.kind.frame(to.x, to.y);
  run.cursor = to;
  if (!quietly) run.kind.show_cell(to);
}

namespace {

// Reads the state after the change from the round, so it must run once the fields are stored and
// while the cursor is still on that cell.
void record_change(EditorRun& run, const rounds::RoundCell& before, bool erased, bool joins) {
  const rounds::CellPlace cell = FrameCell(run);
  CellChange change{static_cast<std::uint8_t>(cell.row), static_cast<std::uint8_t>(cell.column),
                    before, CellAt(cell), erased};
  change.joins = joins;
  run.kind.history->Record(change);
}

void store_owned(const EditorKind& kind, rounds::RoundCell& cell, const rounds::RoundCell& fields) {
  // Fields the editor does not own keep their values, so placing a tile leaves the rest of the
  // cell alone.
  for (const rounds::CellField field : kind.owned) cell.*field = fields.*field;
}

void draw_step_change(const EditorKind& kind, bool undo, const CellChange& change) {
  if (change.as_view) {
    kind.draw_as_view(change);
    return;
  }
  const Cursor at{rounds::cell_x(change.column), rounds::cell_y(change.row) - kind.cursor_rise};
  (undo ? kind.draw_undone : kind.redraw_change)(at, change);
}

// The frame goes to the first cell of the step undone or redone, as it
// would by moves, and the panel shows that cell.
void step_history(EditorRun& run, int key) {
  const EditorKind& kind = run.kind;
  const bool undo = key == kUndo;
  const EditStep step = undo ? kind.history->Undo() : kind.history->Redo();
  // With no step to take, nothing has been drawn yet and the screen stays as it is.
  if (!step) return;
  run.marks.Hide();
  kind.frame(run.cursor.x, run.cursor.y);
  // The round already holds the restored fields of the whole step here, so drawing a cell also
  // sees its neighbours as they now are.
  for (const CellChange& change : step.changes) draw_step_change(kind, undo, change);
  // Undo lists its changes last first: a step over cells A, B, C comes back as C, B, A, so its
  // first cell is at the back. Redo keeps the order A, B, C.
  const CellChange& first = undo ? step.changes.back() : step.changes.front();
  run.cursor = {rounds::cell_x(first.column), rounds::cell_y(first.row) - kind.cursor_rise};
  kind.frame(run.cursor.x, run.cursor.y);
  kind.show_cell(run.cursor);
}

void show_title(const EditorRun& run) {
  const rounds::CellPlace cell = FrameCell(run);
  const std::optional<rounds::Region> region =
      run.mark ? std::optional(CurrentRegion(run)) : std::nullopt;
  ShowEditorTitle(run.kind.title_place, run.strip.selected_slot(), cell.row, cell.column, region);
}

// With the frame off.
void place_fields(EditorRun& run, const rounds::RoundCell& placed, bool joins) {
  rounds::RoundCell& cell = CellAt(FrameCell(run));
  // A copy, because the next line overwrites the cell it comes from.
  const rounds::RoundCell before = cell;
  store_owned(run.kind, cell, placed);
  record_change(run, before, false, joins);
  // Row and column are left 0 here: the place to draw is given by the cursor.
  run.kind.redraw_change(run.cursor, {0, 0, before, cell, false});
}

// Each deletion is a step of the editor's history.
void erase_at_frame(EditorRun& run) {
  WithFrameOff(run, [&] {
    // Saved first, because erase clears the fields in the round as well as on the screen.
    const rounds::RoundCell before = CellAt(FrameCell(run));
    run.kind.erase(run.cursor);
    record_change(run, before, true, false);
    return true;
  });
}

// Every key the loop acts on, and the whole keypad and the arrows, which
// belong to the editors even where they do nothing. A key the loop comes to
// act on belongs here too: the region keys among them.
constexpr auto kEditorKeys = platform::KeySet{}
                                 .plain('0', '9')
                                 .plain(kDelete)
                                 .plain(kLeave)
                                 .plain(kUndo)
                                 .plain(kRedo)
                                 .plain(kMark)
                                 .plain(kDropMark)
                                 .plain(kCopy)
                                 .plain(kCut)
                                 .plain(kPaste)
                                 .plain(kFill)
                                 .plain(kMirror)
                                 .extended(platform::keys::scan::kUp)
                                 .extended(platform::keys::scan::kDown)
                                 .extended(platform::keys::scan::kLeft)
                                 .extended(platform::keys::scan::kRight);

bool is_move(int key) {
  return key == kMoveUp || key == kMoveDown || key == kMoveLeft || key == kMoveRight;
}

// False once the editor leaves.
bool take_key(EditorRun& run, int key) {
  EndStroke(run);
  if (is_move(key)) {
    MoveFrame(run, StepCursor(run.cursor, key, run.kind.bounds));
  } else if (key == kPlace) {
    PlaceSlotAtFrame(run, false);
  } else if (key == kDelete) {
    erase_at_frame(run);
  } else if (key == platform::keys::kExtendedPrefix) {
    // An arrow arrives as two reads, the prefix and then a scan code. The second is taken here, or
    // the next turn would mistake it for a key of its own.
    run.strip.ChooseSlot(platform::getch());
  } else if (key == kUndo || key == kRedo) {
    step_history(run, key);
  } else if (key == kLeave) {
    run.marks.Hide();
    // Takes the frame off, so this needs the cursor where the frame was last drawn.
    run.kind.frame(run.cursor.x, run.cursor.y);
    run.strip.RestoreSlot();
    return false;
  } else {
    // Also gets the keys that no branch above acts on, such as the digits without a move.
    RunRegionKey(run, key);
  }
  return true;
}

}  // namespace

std::optional<rounds::RoundCell> PlaceSlotAtFrame(EditorRun& run, bool joins) {
  return WithFrameOff(run, [&]() -> std::optional<rounds::RoundCell> {
    const int slot = run.strip.selected_slot();
    // The answers are not known yet, so accepts has only the code to judge by; the other fields
    // are zero.
    rounds::RoundCell slot_cell{};
    slot_cell.*(run.kind.code_field) = static_cast<std::uint8_t>(slot);
    if (!run.kind.accepts(slot_cell, FrameCell(run).row)) {
      // A refused slot asks no questions and records nothing; the empty result tells a stroke to
      // try asking again at its next cell.
      ErasePanel();
      return std::nullopt;
    }
    const rounds::RoundCell placed = run.kind.ask(slot);
    place_fields(run, placed, joins);
    // Handed back so that a stroke can place the same answers in its later cells through
    // PlaceAgainAtFrame.
    return placed;
  });
}

bool PlaceAgainAtFrame(EditorRun& run, const rounds::RoundCell& placed, bool joins) {
  // Tested for each cell anew, because a tile accepted on one row may be refused on another. A
  // refusal leaves the panel and the history as they were.
  if (!run.kind.accepts(placed, FrameCell(run).row)) return false;
  return WithFrameOff(run, [&] {
    place_fields(run, placed, joins);
    return true;
  });
}

void RunEditor(const EditorKind& kind) {
  // Both objects are named so that they last until the editor returns; as temporaries they would
  // be gone before the first input is read.
  const platform::ReaderIgnoresF1 f1_free;  // its slot choice ignores F1's scan code
  const platform::ReaderKeys reader_keys(kEditorKeys);
  EditorRun run(kind);
  run.strip.OutPalette(*kind.palette_table, kind.palette_glyphs, kind.palette_glyph_height);
  kind.frame(run.cursor.x, run.cursor.y);
  run.strip.MarkSlot();
  for (bool running = true; running;) {
    // Repeated every turn, since any input may have changed the slot, the cell or the mark.
    show_title(run);
    run.marks.Show(run.mark ? std::optional(CurrentRegion(run)) : std::nullopt);
    const platform::Input input = platform::next_input();
    if (const auto* pointer = std::get_if<platform::Pointer>(&input)) {
      FollowPointer(run, *pointer);
    } else {
      // Only a key can end the loop; pointer input leaves running as it is.
      running = take_key(run, std::get<int>(input));
    }
  }
}

}  // namespace editors
