// One run of an editor, from set-up to Enter, as the parts of its loop see
// it: the key loop (editor_loop.cpp, which also holds the cell operations
// below), the region commands (region_commands.cpp) and the mouse
// (editor_pointer.cpp).
#pragma once

#include <optional>

#include "editors/editor_kind.h"
#include "editors/palette.h"
#include "platform/console/pointer.h"
#include "round/grid.h"
#include "round/round_regions.h"

namespace editors {

// The region's corners, shown in XOR while a mark is set: drawn twice at
// the same place they leave the screen as it was. Whatever draws in the
// cells hides them first; the loop shows them again before it waits.
class RegionMarks {
 public:
  explicit RegionMarks(const EditorKind& kind) : kind_(kind) {}
  void Show(std::optional<rounds::Region> region);
  void Hide() { Show(std::nullopt); }

 private:
  void draw(const rounds::Region& region) const;

  const EditorKind& kind_;
  std::optional<rounds::Region> shown_;
};

// A press of the main button and what the pointer does until its release.
struct Stroke {
  bool held = false;
  bool marking = false;  // begun with Shift: the frame follows, nothing is placed
  bool painting = false;
  rounds::CellPlace last = rounds::kNoCell;
  std::optional<rounds::RoundCell> placed;  // the slot's fields and answers
  bool recorded = false;  // a cell of it is in the history
};

struct EditorRun {
  explicit EditorRun(const EditorKind& editor)
      : kind(editor), cursor{editor.bounds.least_x, editor.bounds.least_y}, marks(editor) {}

  const EditorKind& kind;
  Cursor cursor;
  PaletteStrip strip;
  std::optional<rounds::CellPlace> mark;
  RegionMarks marks;
  Stroke stroke;
};

rounds::CellPlace FrameCell(const EditorRun& run);
// The marked region, or the frame's cell alone when no mark is set.
rounds::Region CurrentRegion(const EditorRun& run);
rounds::RoundCell& CellAt(rounds::CellPlace cell);

// The frame from its cell to another, and the cell display there unless
// `quietly` (a stroke leaves the panel as its first placement wrote it).
void MoveFrame(EditorRun& run, Cursor to, bool quietly = false);
// The selected slot placed at the frame's cell as keypad 0 places it, its
// questions asked, and the fields it stored; none, with the panel erased,
// where the editor refuses it. `joins`: the change joins the history's last
// step.
std::optional<rounds::RoundCell> PlaceSlotAtFrame(EditorRun& run, bool joins);
// Those fields placed again at the frame's cell, without a question and
// without a word in the panel, where the editor takes them.
bool PlaceAgainAtFrame(EditorRun& run, const rounds::RoundCell& placed, bool joins);
// Every picture of a cell changes while the frame is off and the marks are
// hidden; `draw` returns what the caller gets.
template <typename Draw>
auto WithFrameOff(EditorRun& run, Draw draw) {
  run.marks.Hide();
  run.kind.frame(run.cursor.x, run.cursor.y);
  const auto drawn = draw();
  run.kind.frame(run.cursor.x, run.cursor.y);
  return drawn;
}

// Ctrl+K, Esc, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+F and Ctrl+R; false for any
// other key.
bool RunRegionKey(EditorRun& run, int key);

void FollowPointer(EditorRun& run, const platform::Pointer& pointer);
// Any key ends a stroke, as if its button were let go.
inline void EndStroke(EditorRun& run) { run.stroke = {}; }

}  // namespace editors
