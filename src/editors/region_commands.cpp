// The region keys: the mark and its corners, copy, cut, paste, fill and
// mirror. Each command works on the editor's own fields only, refuses what
// the editor would refuse in a cell, draws the cells it wrote as the round
// view draws them and is one step of the editor's history.
#include <algorithm>
#include <vector>

#include "editors/editor_run.h"
#include "editors/info_panel.h"
#include "editors/palette.h"

namespace editors {

namespace {

using rounds::CellPlace;
using rounds::Region;
using rounds::RoundCell;

// How far the corners stand outside the frames' outlines, and how long
// their arms are: clear of the frame's own lines, so both stay visible.
constexpr int kCornerGap = 2;
constexpr int kCornerArm = 6;

Cursor cursor_of(const EditorKind& kind, CellPlace cell) {
  return {rounds::cell_x(cell.column), rounds::cell_y(cell.row) - kind.cursor_rise};
}

// One corner: an arm along the row and one along the column, meeting at
// (x, y) and reaching towards (x + dx * arm, y + dy * arm); no pixel twice.
void xor_corner(int x, int y, int dx, int dy) {
  const int arm = kCornerArm - 1;
  XorRectangle({std::min(x, x + dx * arm), y, std::max(x, x + dx * arm), y});
  XorRectangle({x, std::min(y + dy, y + dy * arm), x, std::max(y + dy, y + dy * arm)});
}

}  // namespace

void RegionMarks::draw(const Region& region) const {
  const Cursor first = cursor_of(kind_, {region.top, region.left});
  const Cursor last = cursor_of(kind_, {region.bottom, region.right});
  const rounds::Block top_left = kind_.frame_outline(first.x, first.y);
  const rounds::Block bottom_right = kind_.frame_outline(last.x, last.y);
  const int left = top_left.left - kCornerGap;
  const int top = top_left.top - kCornerGap;
  const int right = bottom_right.right + kCornerGap;
  const int bottom = bottom_right.bottom + kCornerGap;
  xor_corner(left, top, 1, 1);
  xor_corner(right, top, -1, 1);
  xor_corner(left, bottom, 1, -1);
  xor_corner(right, bottom, -1, -1);
}

void RegionMarks::Show(std::optional<Region> region) {
  if (region == shown_) return;
  if (shown_) draw(*shown_);
  if (region) draw(*region);
  shown_ = region;
}

namespace {

// The copied cells, all seven fields of each, row by row. Kept for the
// whole run of the program, so that a part of one round goes into another.
struct Clipboard {
  int rows = 0;
  int columns = 0;
  std::vector<RoundCell> cells;
};
Clipboard clipboard;

// What a command stores in a cell: the editor's own fields of `fields`.
struct CellWrite {
  CellPlace cell;
  RoundCell fields;
};
using CellWrites = std::vector<CellWrite>;

template <typename Each>
void for_each_cell(const Region& region, Each each) {
  for (int r = region.top; r <= region.bottom; ++r) {
    for (int c = region.left; c <= region.right; ++c) each(CellPlace{r, c});
  }
}

// With the frame off: the cells written, one step of the history, each
// drawn as the round view shows it.
void write_cells(EditorRun& run, const CellWrites& writes) {
  const EditorKind& kind = run.kind;
  bool joins = false;
  for (const CellWrite& write : writes) {
    RoundCell& cell = CellAt(write.cell);
    const RoundCell before = cell;
    for (const rounds::CellField field : kind.owned) cell.*field = write.fields.*field;
    CellChange change{static_cast<std::uint8_t>(write.cell.row),
                      static_cast<std::uint8_t>(write.cell.column), before, cell, false};
    change.as_view = true;
    change.joins = joins;
    joins = true;
    kind.history->Record(change);
    kind.draw_as_view(change);
  }
}

// Writes the cells and shows the frame's cell as it now is.
void write_and_show(EditorRun& run, const CellWrites& writes) {
  if (writes.empty()) return;
  WithFrameOff(run, [&] {
    write_cells(run, writes);
    return true;
  });
  run.kind.show_cell(run.cursor);
}

void copy(const Region& region) {
  clipboard = {region.rows(), region.columns(), {}};
  for_each_cell(region, [](CellPlace cell) { clipboard.cells.push_back(CellAt(cell)); });
}

// The deletion key's values: every field of the editor's 0.
CellWrites cleared(const Region& region) {
  CellWrites writes;
  for_each_cell(region, [&](CellPlace cell) { writes.push_back({cell, RoundCell{}}); });
  return writes;
}

// The copy with its top-left cell at the frame, cut off at the round's
// edges: each cell placed as the editor places its code, where it takes
// it.
CellWrites pasted(const EditorRun& run) {
  const CellPlace at = FrameCell(run);
  CellWrites writes;
  for (int r = 0; r < clipboard.rows; ++r) {
    for (int c = 0; c < clipboard.columns; ++c) {
      const CellPlace cell{at.row + r, at.column + c};
      const RoundCell& copied = clipboard.cells[static_cast<std::size_t>(r * clipboard.columns + c)];
      if (cell.row >= rounds::kRows || cell.column >= rounds::kColumns) continue;
      if (run.kind.accepts(copied, cell.row)) writes.push_back({cell, run.kind.as_placed(copied)});
    }
  }
  return writes;
}

CellWrites filled(const EditorRun& run, const Region& region, const RoundCell& placed) {
  CellWrites writes;
  for_each_cell(region, [&](CellPlace cell) {
    if (run.kind.accepts(placed, cell.row)) writes.push_back({cell, placed});
  });
  return writes;
}

// Each row's cells in reverse order, their first moves turned round, each
// placed as the editor places its code. A row keeps its cells, so only a
// code the editor never places (from a loaded file) is refused.
CellWrites mirrored(const EditorRun& run, const Region& region) {
  CellWrites writes;
  for_each_cell(region, [&](CellPlace cell) {
    const RoundCell from = rounds::MirroredMoves(CellAt({cell.row, region.left + region.right - cell.column}));
    if (run.kind.accepts(from, cell.row)) writes.push_back({cell, run.kind.as_placed(from)});
  });
  return writes;
}

// The slot in every cell of the region that takes it, its questions asked
// once; nothing but the erased panel where no cell takes it.
void fill(EditorRun& run, const Region& region) {
  const int slot = run.strip.selected_slot();
  RoundCell slot_cell{};
  slot_cell.*(run.kind.code_field) = static_cast<std::uint8_t>(slot);
  if (filled(run, region, slot_cell).empty()) {
    ErasePanel();
    return;
  }
  WithFrameOff(run, [&] {
    const RoundCell placed = run.kind.ask(slot);
    write_cells(run, filled(run, region, placed));
    return true;
  });
}

}  // namespace

void ForgetClipboard() { clipboard = {}; }

bool RunRegionKey(EditorRun& run, int key) {
  const Region region = CurrentRegion(run);
  switch (key) {
    case kMark:
      run.mark = FrameCell(run);
      return true;
    case kDropMark:
      break;
    case kCopy:
      copy(region);
      break;
    case kCut:
      copy(region);
      write_and_show(run, cleared(region));
      break;
    case kPaste:
      write_and_show(run, pasted(run));
      break;
    case kFill:
      fill(run, region);
      break;
    case kMirror:
      write_and_show(run, mirrored(run, region));
      break;
    default:
      return false;
  }
  run.mark.reset();
  return true;
}

}  // namespace editors
