// What one input to an editor's loop may change in the round, and the
// editor's history as the changes showed it: a key of the original changes
// at most the frame's cell, a region command the cells of its region (a
// paste those under the copy), a drag the cells between the frame and the
// pointer, and an undo or redo puts back exactly the cells of one step.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console/key_codes.h"
#include "platform/console/pointer.h"
#include "round/grid.h"
#include "round/round_file.h"
#include "round/round_regions.h"

namespace fuzzcases {

enum class Editor { kNone, kBackground, kItem };

using CellBytes = std::array<std::uint8_t, rounds::kCellBytes>;

// The bytes of a cell that an editor writes: back and backmove, or the five
// item fields.
struct OwnedBytes {
  std::size_t first;
  std::size_t count;
};
inline OwnedBytes owned_bytes(Editor editor) {
  return editor == Editor::kBackground ? OwnedBytes{0, 2} : OwnedBytes{2, rounds::kCellBytes - 2};
}
inline bool same_owned(Editor editor, const CellBytes& a, const CellBytes& b) {
  const OwnedBytes owned = owned_bytes(editor);
  return std::memcmp(a.data() + owned.first, b.data() + owned.first, owned.count) == 0;
}

struct CellChange {
  CellBytes before;
  CellBytes after;
};
// Changed cells by their index, row by row.
using CellChanges = std::map<std::size_t, CellChange>;

inline std::string cell_name(std::size_t cell) {
  return "(" + std::to_string(cell / rounds::kColumns) + "," + std::to_string(cell % rounds::kColumns) + ")";
}

// Where the frame is and which region is marked, as the editor's window
// title says: "... - region 3 × 4 - row 1, column 4: ...".
struct TitlePlace {
  rounds::CellPlace frame;
  std::optional<rounds::CellPlace> region_size;  // rows, columns
};

inline std::optional<int> number_after(std::string_view text, std::string_view label) {
  const std::size_t at = text.find(label);
  if (at == std::string_view::npos) return std::nullopt;
  int value = 0;
  std::size_t digits = 0;
  for (std::size_t i = at + label.size(); i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    value = value * 10 + (text[i] - '0');
  }
  if (digits == 0) return std::nullopt;
  return value;
}

inline std::optional<TitlePlace> read_title(std::string_view title) {
  const std::size_t row_at = title.find(" - row ");
  if (row_at == std::string_view::npos) return std::nullopt;
  const std::string_view cell = title.substr(row_at);
  const auto row = number_after(cell, " - row ");
  const auto column = number_after(cell, ", column ");
  if (!row || !column || *row >= rounds::kRows || *column >= rounds::kColumns) return std::nullopt;
  TitlePlace place{{*row, *column}, std::nullopt};
  const std::string_view head = title.substr(0, row_at);
  const auto rows = number_after(head, " - region ");
  const auto columns = number_after(head, " \u00d7 ");
  if (rows && columns) place.region_size = rounds::CellPlace{*rows, *columns};
  return place;
}

// What one input of the editor's loop may change.
struct Command {
  enum class May { kNothing, kCells, kUndo, kRedo };
  Editor editor = Editor::kNone;
  std::string name;
  May may = May::kNothing;
  rounds::Region cells{};
  bool original = false;  // a key of the original: one cell at most
  int step = 0;           // the changes of one history step share it
  enum class Writes { kAny, kCleared, kOneValue } writes = Writes::kAny;
};

// The editor's history as the round showed it: each step the cells it
// changed. A step that changed no byte is not here; its undo and redo
// change nothing either, so what is here is what any visible undo or redo
// must put back.
class SeenHistory {
 public:
  void record(int step, const CellChanges& changes) {
    if (done_ == steps_.size() && !steps_.empty() && steps_.back().id == step) {
      merge(steps_.back().cells, changes);
      return;
    }
    steps_.resize(done_);
    steps_.push_back({step, changes});
    done_ = steps_.size();
  }
  void forget() {
    steps_.clear();
    done_ = 0;
  }
  // Empty when the changes undo (or redo) the step before (after) the
  // point reached, else what differs.
  std::string undo(Editor editor, const CellChanges& changes, const rounds::RoundData& now) {
    if (done_ == 0) return "an undo changed cells with no step left to undo";
    return take(editor, changes, now, steps_[--done_].cells, true);
  }
  std::string redo(Editor editor, const CellChanges& changes, const rounds::RoundData& now) {
    if (done_ == steps_.size()) return "a redo changed cells with no step left to redo";
    return take(editor, changes, now, steps_[done_++].cells, false);
  }

 private:
  struct Step {
    int id;
    CellChanges cells;
  };

  static void merge(CellChanges& into, const CellChanges& changes) {
    for (const auto& [cell, change] : changes) {
      const auto [at, added] = into.emplace(cell, change);
      if (!added) at->second.after = change.after;
    }
  }

  static CellBytes bytes_of(const rounds::RoundData& round, std::size_t cell) {
    CellBytes bytes{};
    std::memcpy(bytes.data(), &round[cell / rounds::kColumns][cell % rounds::kColumns], bytes.size());
    return bytes;
  }

  static std::string take(Editor editor, const CellChanges& changes, const rounds::RoundData& now,
                          const CellChanges& step, bool undo) {
    const std::string what = undo ? "an undo" : "a redo";
    for (const auto& [cell, change] : changes) {
      if (!step.contains(cell)) return what + " changed cell " + cell_name(cell) + ", not one of its step";
    }
    for (const auto& [cell, change] : step) {
      if (!same_owned(editor, bytes_of(now, cell), undo ? change.before : change.after)) {
        return what + " left cell " + cell_name(cell) + " unlike " + (undo ? "before" : "after") + " its step";
      }
    }
    return "";
  }

  std::vector<Step> steps_;
  std::size_t done_ = 0;
};

// Turns each input the editor's loop takes into what it may change, from
// the frame and the mark the title shows, the copied region's size and the
// stroke of the mouse under way.
class EditorCommands {
 public:
  // The title the program set last.
  void title(std::string_view text) {
    place_ = read_title(text);
    if (!place_) return;
    if (!place_->region_size) {
      mark_.reset();
    } else if (*place_->region_size == rounds::CellPlace{1, 1}) {
      mark_ = place_->frame;
    }
  }

  bool in_editor() const { return place_.has_value(); }

  // Empty when the title agrees with the mark as the watch followed it.
  std::string check_title() const {
    if (!place_) return "an editor runs under a title that names no cell";
    if (!place_->region_size) return "";
    if (!mark_) return "the title shows a region with no mark set";
    const rounds::Region region = this->region();
    if (rounds::CellPlace{region.rows(), region.columns()} != *place_->region_size) {
      return "the title's region is not the one from the mark " + place_name(*mark_) + " to the frame";
    }
    return "";
  }

  Command take(Editor editor, const platform::Input& input) {
    Command command{editor, "", Command::May::kNothing, {}, false, ++steps_};
    if (!place_) return command;
    if (const int* key = std::get_if<int>(&input)) {
      stroke_.reset();
      // The key after a 0 is an extended key's scan code, whatever its value.
      if (std::exchange(scan_code_next_, false)) return command;
      scan_code_next_ = *key == platform::keys::kExtendedPrefix;
      take_key(command, *key);
    } else {
      take_pointer(command, std::get<platform::Pointer>(input));
    }
    return command;
  }

 private:
  static std::string place_name(rounds::CellPlace cell) {
    return "(" + std::to_string(cell.row) + "," + std::to_string(cell.column) + ")";
  }

  rounds::Region frame_cell() const { return rounds::RegionBetween(place_->frame, place_->frame); }
  rounds::Region region() const { return rounds::RegionBetween(mark_.value_or(place_->frame), place_->frame); }

  void may_change(Command& command, const rounds::Region& cells, Command::Writes writes = Command::Writes::kAny) {
    command.may = Command::May::kCells;
    command.cells = cells;
    command.writes = writes;
  }

  void take_key(Command& command, int key) {
    command.name = "the key " + std::to_string(key);
    switch (key) {
      case '0':  // placement
      case '.':  // deletion
        command.original = true;
        return may_change(command, frame_cell());
      case platform::keys::kCtrlC:
        copied_ = {region().rows(), region().columns()};
        return;
      case platform::keys::kCtrlX:
        copied_ = {region().rows(), region().columns()};
        return may_change(command, region(), Command::Writes::kCleared);
      case platform::keys::kCtrlF:
        return may_change(command, region(), Command::Writes::kOneValue);
      case platform::keys::kCtrlR:
        return may_change(command, region());
      case platform::keys::kCtrlV:
        if (copied_.row > 0) may_change(command, pasted());
        return;
      case platform::keys::kCtrlZ:
        command.may = Command::May::kUndo;
        return;
      case platform::keys::kCtrlY:
        command.may = Command::May::kRedo;
        return;
      default:
        command.original = key != platform::keys::kCtrlK;
        return;
    }
  }

  // The copy with its top-left cell at the frame, cut off at the edges.
  rounds::Region pasted() const {
    const rounds::CellPlace at = place_->frame;
    return {at.row, at.column, std::min(at.row + copied_.row, rounds::kRows) - 1,
            std::min(at.column + copied_.column, rounds::kColumns) - 1};
  }

  void take_pointer(Command& command, const platform::Pointer& pointer) {
    using platform::PointerKind;
    command.name = "a pointer event at (" + std::to_string(pointer.x) + "," + std::to_string(pointer.y) + ")";
    const rounds::CellPlace cell = rounds::cell_at_point(pointer.x, pointer.y);
    switch (pointer.kind) {
      case PointerKind::kPress:
        stroke_.reset();
        if (!pointer.shift) stroke_ = command.step;
        return;
      case PointerKind::kDoublePress:
        stroke_.reset();
        if (cell == place_->frame) may_change(command, frame_cell());
        return;
      case PointerKind::kDrag:
        // The stroke paints from the cell it reached last, where the frame
        // stands, to the pointer's cell: all of them one step.
        if (!stroke_ || cell == rounds::kNoCell) return;
        command.step = *stroke_;
        return may_change(command, rounds::RegionBetween(place_->frame, cell));
      case PointerKind::kRelease:
        stroke_.reset();
        return;
      case PointerKind::kWheel:
        return;
    }
  }

  std::optional<TitlePlace> place_;
  std::optional<rounds::CellPlace> mark_;
  rounds::CellPlace copied_{0, 0};  // rows, columns
  std::optional<int> stroke_;       // its step
  bool scan_code_next_ = false;
  int steps_ = 0;
};

}  // namespace fuzzcases
