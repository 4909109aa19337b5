// The key loop both editors share: moves with wrap-around, slot choice,
// placement, deletion and leaving, around the cursor frame; the region keys
// and the mouse besides.
#pragma once

#include <optional>

#include "editors/editor_kind.h"
#include "round/grid.h"

namespace editors {

// One step of the cursor for a move key, wrapping at the bounds.
Cursor StepCursor(Cursor cursor, int key, const CursorBounds& bounds);

// The cell under the cursor, and the cursor on a cell: none outside the
// editor's bounds.
rounds::CellPlace CellOfCursor(const EditorKind& kind, Cursor cursor);
std::optional<Cursor> CursorOnCell(const EditorKind& kind, rounds::CellPlace cell);

// Runs the editor from set-up until Enter.
void RunEditor(const EditorKind& kind);

}  // namespace editors
