/*
 * Keeps the changes in one list split at done_: those before it can be undone, those from it on
 * redone. Record, Undo and Redo first check the round against seen_, the history's own copy, and
 * drop every step when something else has changed it. Record is called after the round was
 * changed, while Undo and Redo write the round themselves and keep seen_ in step.
 */
#include "editors/edit_history.h"

#include <algorithm>

#include "round/round_changes.h"

namespace editors {

bool EditHistory::same_owned_fields(const rounds::RoundCell& a, const rounds::RoundCell& b) const {
  return std::all_of(owned_.begin(), owned_.end(),
                     [&](rounds::CellField field) { return a.*field == b.*field; });
}

void EditHistory::forget_if_out_of_date() {
  // A new round with the same cells still counts as new, which only the counter can tell.
  bool current = replacements_seen_ == rounds::RoundReplacements();
  for (int r = 0; current && r < rounds::kRows; ++r) {
    for (int c = 0; current && c < rounds::kColumns; ++c) {
      current = same_owned_fields(seen_[r][c], rounds::rounddata[r][c]);
    }
  }
  if (!current) forget_all();
}

void EditHistory::forget_all() {
  steps_.clear();
  done_ = 0;
  seen_ = rounds::rounddata;
  replacements_seen_ = rounds::RoundReplacements();
}

void EditHistory::Record(const CellChange& change) {
  // The change is made already: its cell must have been as the history saw it.
  rounds::RoundCell& seen = seen_[change.row][change.column];
  const bool cell_was_seen = same_owned_fields(seen, change.before);
  // Taken over before the whole round is compared, or this very change would look like one made
  // behind the history's back.
  seen = change.after;
  if (cell_was_seen) {
    forget_if_out_of_date();
  } else {
    forget_all();
  }
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
  steps_.push_back(change);
  // A step forgotten after a new round begins anew: it joins nothing.
  if (steps_.size() == 1) steps_.front().joins = false;
  // The oldest step goes whole, never leaving half a region behind.
  if (steps_.size() > kHistorySteps) {
    // If one step alone fills the list, all of it goes.
    do {
      steps_.pop_front();
    } while (!steps_.empty() && steps_.front().joins);
  }
  done_ = steps_.size();
}

std::size_t EditHistory::steps_between(std::size_t from, std::size_t to) const {
  return static_cast<std::size_t>(
      std::count_if(steps_.begin() + static_cast<std::ptrdiff_t>(from),
                    steps_.begin() + static_cast<std::ptrdiff_t>(to),
                    [](const CellChange& change) { return !change.joins; }));
}

void EditHistory::restore(const CellChange& change, const rounds::RoundCell& cell) {
  rounds::RoundCell& now = rounds::rounddata[change.row][change.column];
  for (const rounds::CellField field : owned_) now.*field = cell.*field;
  // Without this the next check would find a difference and forget everything.
  seen_[change.row][change.column] = now;
}

EditStep EditHistory::Undo() {
  forget_if_out_of_date();
  EditStep step;
  while (done_ > 0) {
    const CellChange& change = steps_[--done_];
    restore(change, change.before);
    step.changes.push_back(change);
    // Walks back to the step's first change: with joins false, true, true and done_ at 3, all
    // three are undone.
    if (!change.joins) break;
  }
  return step;
}

EditStep EditHistory::Redo() {
  forget_if_out_of_date();
  EditStep step;
  while (done_ < steps_.size()) {
    const CellChange& change = steps_[done_++];
    restore(change, change.after);
    step.changes.push_back(change);
    // Looks ahead, since a step ends only where the next change does not join.
    if (done_ == steps_.size() || !steps_[done_].joins) break;
  }
  return step;
}

}  // namespace editors
