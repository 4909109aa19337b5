// The mouse in the editors. A press on another cell moves the frame there as
// the move keys would; the second press of a double click on the frame's
// cell places as keypad 0 does. Moving with the button held paints: the
// pressed cell and every cell the pointer then passes get the slot placed,
// the questions asked once, the whole stroke one step of the history. A
// press with Shift sets the mark at its cell, and the frame then follows the
// held pointer, so that a Shift+drag marks a region. A press on a slot
// selects it, and the wheel steps the slot as the arrows do.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "editors/editor_run.h"
#include "editors/palette.h"
#include "platform/console/key_codes.h"

namespace editors {
namespace {

using platform::Pointer;
using platform::PointerKind;
using rounds::CellPlace;

std::optional<Cursor> cursor_at(const EditorRun& run, int x, int y) {
  return CursorOnCell(run.kind, rounds::cell_at_point(x, y));
}

// The cells of a straight line from `from` (left out) to `to`, one per row
// or column crossed, so that a quick drag leaves no gaps.
std::vector<CellPlace> cells_towards(CellPlace from, CellPlace to) {
  const int rows = to.row - from.row;
  const int columns = to.column - from.column;
  const int steps = std::max(std::abs(rows), std::abs(columns));
  const auto rounded = [steps](int total, int step) {
    const int twice = 2 * total * step;
    return (twice + (twice < 0 ? -steps : steps)) / (2 * steps);
  };
  std::vector<CellPlace> cells;
  for (int step = 1; step <= steps; ++step) {
    cells.push_back({from.row + rounded(rows, step), from.column + rounded(columns, step)});
  }
  return cells;
}

// The slot at the frame's cell; its questions only at the first cell that
// takes it, whose answers every later cell gets.
void paint_at_frame(EditorRun& run) {
  Stroke& stroke = run.stroke;
  if (!stroke.placed) {
    stroke.placed = PlaceSlotAtFrame(run, stroke.recorded);
    stroke.recorded = stroke.recorded || stroke.placed;
  } else if (PlaceAgainAtFrame(run, *stroke.placed, stroke.recorded)) {
    stroke.recorded = true;
  }
}

void paint_towards(EditorRun& run, CellPlace to) {
  if (!run.stroke.painting) {
    run.stroke.painting = true;
    paint_at_frame(run);
  }
  for (const CellPlace cell : cells_towards(run.stroke.last, to)) {
    MoveFrame(run, *CursorOnCell(run.kind, cell), true);
    paint_at_frame(run);
  }
}

void drag(EditorRun& run, const Pointer& pointer) {
  if (!run.stroke.held) return;
  const CellPlace cell = rounds::cell_at_point(pointer.x, pointer.y);
  const std::optional<Cursor> target = CursorOnCell(run.kind, cell);
  if (!target || cell == run.stroke.last) return;
  if (run.stroke.marking) {
    MoveFrame(run, *target);
  } else {
    paint_towards(run, cell);
  }
  run.stroke.last = cell;
}

void press(EditorRun& run, const Pointer& pointer) {
  if (const int slot = slot_at_point(pointer.x, pointer.y); slot >= 0) {
    run.strip.SelectSlot(slot);
    return;
  }
  const std::optional<Cursor> target = cursor_at(run, pointer.x, pointer.y);
  if (!target) return;
  // No move key brings the frame where it is: a plain press there changes
  // nothing, so the panel keeps a placement's answers.
  if (target->x != run.cursor.x || target->y != run.cursor.y) MoveFrame(run, *target);
  run.stroke.held = true;
  run.stroke.marking = pointer.shift;
  run.stroke.last = FrameCell(run);
  if (pointer.shift) run.mark = FrameCell(run);
}

void double_press(EditorRun& run, const Pointer& pointer) {
  const std::optional<Cursor> target = cursor_at(run, pointer.x, pointer.y);
  if (!target) return;
  if (target->x != run.cursor.x || target->y != run.cursor.y) {
    MoveFrame(run, *target);
    return;
  }
  PlaceSlotAtFrame(run, false);
}

}  // namespace

void FollowPointer(EditorRun& run, const Pointer& pointer) {
  switch (pointer.kind) {
    case PointerKind::kWheel: {
      const int arrow = pointer.steps < 0 ? platform::keys::scan::kLeft : platform::keys::scan::kRight;
      // Held to a real wheel's turn, whoever made the event (INT_MIN has no
      // std::abs).
      const int notches =
          std::abs(std::clamp(pointer.steps, -platform::kMostWheelNotches, platform::kMostWheelNotches));
      for (int step = 0; step < notches; ++step) run.strip.ChooseSlot(arrow);
      return;
    }
    case PointerKind::kPress:
      EndStroke(run);
      press(run, pointer);
      return;
    case PointerKind::kDoublePress:
      EndStroke(run);
      double_press(run, pointer);
      return;
    case PointerKind::kDrag:
      drag(run, pointer);
      return;
    case PointerKind::kRelease:
      EndStroke(run);
      return;
  }
}

}  // namespace editors
