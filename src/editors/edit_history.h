// What an editor changed in the round, step by step, so that its changes
// can be undone and redone. Each editor keeps its own history of the fields
// it owns; a history outlives the editor's runs and is forgotten when a new
// round takes the old one's place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "round/round_file.h"
#include "round/round_terms.h"

namespace editors {

// One placement (with its answers) or deletion in one cell: the whole cell
// before and after, of which only the editor's own fields count.
struct CellChange {
  std::uint8_t row;
  std::uint8_t column;
  rounds::RoundCell before;
  rounds::RoundCell after;
  bool erased;  // a deletion, which draws differently from a placement
  // Made by a region command, which draws its cells as the round view does.
  bool as_view = false;
  // Part of the same step as the change before it: a region command or a
  // stroke of the mouse changes many cells in one step.
  bool joins = false;
};

// What one undo or redo put back: the changes of one step, in the order in
// which they were put back (an undo's last change first).
struct EditStep {
  std::vector<CellChange> changes;
  explicit operator bool() const { return !changes.empty(); }
};

// The oldest steps are dropped beyond this many changes.
inline constexpr std::size_t kHistorySteps = 10'000;

class EditHistory {
 public:
  explicit EditHistory(std::span<const rounds::CellField> owned) : owned_(owned) {}

  // A change just made to rounddata; it drops the steps that were undone.
  // One that left the owned fields as they were still counts: it drew the
  // cell anew (glyph 0 of a placed blank, the black of a deletion). A
  // change that `joins` belongs to the step of the change before it.
  void Record(const CellChange& change);
  // Puts the owned fields of the last step's cells back as they were
  // before it (Undo) or after it (Redo) and returns its changes; none when
  // there is no step to take.
  EditStep Undo();
  EditStep Redo();

  std::size_t undoable() const { return steps_between(0, done_); }
  std::size_t redoable() const { return steps_between(done_, steps_.size()); }

 private:
  bool same_owned_fields(const rounds::RoundCell& a, const rounds::RoundCell& b) const;
  void restore(const CellChange& change, const rounds::RoundCell& cell);
  // Forgets every step when the round is no longer the one the steps were
  // made on: a new round took its place, or its owned fields changed
  // behind the history's back.
  void forget_if_out_of_date();
  void forget_all();
  std::size_t steps_between(std::size_t from, std::size_t to) const;

  std::span<const rounds::CellField> owned_;
  std::deque<CellChange> steps_;  // the changes, each step's first not joining
  std::size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
  rounds::RoundData seen_{};
  unsigned replacements_seen_ = 0;
};

}  // namespace editors
