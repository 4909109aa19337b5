// Undo and redo over random edits, in-process on the headless backend, from
// random rounds drawn by the view: as many undos as there were placements
// and deletions give back the starting bytes, as many redos then the ending
// bytes, and the screen after them all is the screen before them.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "editors/background_editor.h"
#include "editors/edit_history.h"
#include "editors/item_editor.h"
#include "pictures/pictures.h"
#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "round/round_changes.h"
#include "round/round_file.h"
#include "round/round_terms.h"
#include "round/round_view.h"
#include "support/editor_keys.h"

namespace {

using namespace editor_keys;
using Script = std::vector<std::uint8_t>;

constexpr std::uint8_t kUndo = 26;
constexpr std::uint8_t kRedo = 25;

struct EditorUnderTest {
  const char* name;
  void (*run)();
  std::vector<int> (*answer_digits)(int slot);
  int last_slot;  // placed and then deleted at the end: the last change is the frame's cell
};

const EditorUnderTest kEditors[] = {
    {"background", editors::EditBack, background_answer_digits, 1},
    {"item", editors::EditItem, item_answer_digits, 12},
};

// Moves, slot choices, placements with every question answered and
// deletions; with `undos_among_them`, now and then an undo or a redo too.
class EditScript {
 public:
  EditScript(unsigned seed, const EditorUnderTest& editor, bool undos_among_them)
      : random_(seed), editor_(editor), undos_(undos_among_them) {}

  Script write(int presses) {
    for (int i = 0; i < presses; ++i) press();
    select(editor_.last_slot);
    place();
    key('.');
    ++changes_;
    return keys_;
  }
  // Placements and deletions pressed: at least as many as the steps recorded.
  int changes() const { return changes_; }

 private:
  int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  void key(int code) { keys_.push_back(static_cast<std::uint8_t>(code)); }

  void select(int slot) {
    while (slot_ != slot) {
      key(0);
      key(77);
      slot_ = (slot_ + 1) % 14;
    }
  }

  void place() {
    key('0');
    ++changes_;
    for (int digits : editor_.answer_digits(slot_)) {
      for (int d = 0, typed = 1 + below(digits); d < typed; ++d) key('0' + below(10));
      key('\r');
    }
  }

  void press() {
    const int roll = below(100);
    if (roll < 40) {
      key("8246"[below(4)]);
    } else if (roll < 55) {
      select((slot_ + (below(2) ? 1 : 13 + below(2))) % 14);
    } else if (roll < 80) {
      place();
    } else if (roll < 92 || !undos_) {
      key('.');
      ++changes_;
    } else {
      key(below(2) ? kUndo : kRedo);
    }
  }

  std::mt19937 random_;
  const EditorUnderTest& editor_;
  bool undos_;
  Script keys_;
  int slot_ = 0;
  int changes_ = 0;
};

RoundData random_round(unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(rounds::kRoundFileBytes);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % 8 == 0 ? random() % 256 : random() % 15);
  return parse_round(bytes);
}

Script with(Script keys, std::uint8_t key, int count) {
  keys.insert(keys.end(), static_cast<std::size_t>(count), key);
  return keys;
}

struct RunResult {
  RoundData round;
  platform::Framebuffer screen;
};

class UndoProperty : public testing::Test {
 protected:

  // The round loaded and drawn, then the editor until the script ends.
  static RunResult run(const EditorUnderTest& editor, const RoundData& start, const Script& keys) {
    platform::install(std::make_unique<platform::HeadlessBackend>(keys));
    rounds::rounddata = start;
    rounds::MarkRoundReplaced();
    rounds::OutBackground();
    try {
      editor.run();
      ADD_FAILURE() << "the script left the editor";
    } catch (const platform::InputEnded&) {
    }
    return {rounds::rounddata, platform::screen()};
  }

  // Edits from a random round, as many undos as placements and deletions,
  // as many redos: the start and the end again. Without undos among the
  // edits, the redos draw every change again as it was made, so the
  // screen is the one the edits left too.
  void check_undos_and_redos(unsigned seeds, unsigned round_seeds, bool undos_among_edits) {
    for (const EditorUnderTest& editor : kEditors) {
      for (unsigned seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(std::string(editor.name) + " editor, seed " + std::to_string(seed));
        const RoundData start = random_round(round_seeds + seed);
        EditScript writer(seed, editor, undos_among_edits);
        const Script edits = writer.write(150);
        const int n = writer.changes();
        const RunResult edited = run(editor, start, edits);
        const Script undone = with(edits, kUndo, n);
        EXPECT_EQ(round_diff(run(editor, start, undone).round, start), "") << "after the undos";
        const RunResult redone = run(editor, start, with(undone, kRedo, n));
        EXPECT_EQ(round_diff(redone.round, edited.round), "") << "after the redos";
        if (!undos_among_edits) {
          EXPECT_EQ(e2e::same_region(redone.screen, edited.screen, 0, 0, 639, 399), "") << "screen";
        }
        if (HasFailure()) return;
      }
    }
  }

 private:
  const InProcessGlyphTables tables_;
};

TEST_F(UndoProperty, UndosGiveTheStartAndRedosTheEndBytesAndScreen) {
  check_undos_and_redos(150, 0, false);
}

// Undos and redos among the edits drop the undone steps at the next change,
// and the history still leads back to the start and forward to the end.
TEST_F(UndoProperty, UndosAmongTheEditsKeepTheWayBackAndForward) {
  check_undos_and_redos(150, 3000, true);
}

// Each editor's steps touch only its own fields, whatever the other editor
// did to the same cells in between.
TEST_F(UndoProperty, EachEditorUndoesOnlyItsOwnFields) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const RoundData start = random_round(500 + seed);
    EditScript back_writer(seed, kEditors[0], true);
    EditScript item_writer(seed + 1000, kEditors[1], true);
    const Script back_edits = back_writer.write(80);
    const Script item_edits = item_writer.write(80);
    run(kEditors[0], start, back_edits);
    // The item editor on the edited round: its history starts there, the
    // background editor's stays behind it.
    platform::install(std::make_unique<platform::HeadlessBackend>(item_edits));
    try {
      editors::EditItem();
    } catch (const platform::InputEnded&) {
    }
    const RoundData after_both = rounds::rounddata;
    platform::install(std::make_unique<platform::HeadlessBackend>(with({}, kUndo, back_writer.changes())));
    try {
      editors::EditBack();
    } catch (const platform::InputEnded&) {
    }
    RoundData want = after_both;
    for (int r = 0; r < rounds::kRows; ++r) {
      for (int c = 0; c < rounds::kColumns; ++c) {
        want[r][c].back = start[r][c].back;
        want[r][c].backmove = start[r][c].backmove;
      }
    }
    EXPECT_EQ(round_diff(rounds::rounddata, want), "") << "the background undos";
    if (HasFailure()) return;
  }
}

// The unsaved-changes mark follows the bytes: an undo back to the stored
// round clears it, the redo sets it again.
TEST_F(UndoProperty, UnsavedMarkFollowsTheBytes) {
  const Script road = {0, 77, '0'};
  const struct {
    Script keys;
    bool unsaved;
  } cases[] = {{road, true}, {with(road, kUndo, 1), false}, {with(with(road, kUndo, 1), kRedo, 1), true}};
  for (const auto& c : cases) {
    run(kEditors[0], RoundData{}, c.keys);
    EXPECT_EQ(rounds::HasUnsavedChanges(), c.unsaved) << c.keys.size() << " keys";
  }
}

}  // namespace
