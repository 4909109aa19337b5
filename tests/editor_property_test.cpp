// Random key scripts through both editors, in-process on the headless
// backend, from random rounds: each editor changes only the fields it owns,
// the item editor never reaches row 0, every change follows the editor's
// storing rules, no slot stays inverted, and the round a save writes loads
// back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "editors/background_editor.h"
#include "editors/item_editor.h"
#include "pictures/pictures.h"
#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "round/round_file.h"
#include "round/round_terms.h"
#include "round/save_load.h"
#include "support/editor_keys.h"

namespace {

using namespace editor_keys;

using Questions = std::vector<int>;

constexpr int kFill = 6;  // Ctrl+F asks the slot's questions once

// Keys in the editor's loop and in its questions, with noise that the editor
// ignores or takes as one of its added keys (the region keys among them).
// The generator follows the selected slot, so that every question is
// answered (a fill's too) and the script ends exactly with the Enter that
// leaves.
class ScriptWriter {
 public:
  ScriptWriter(unsigned seed, Questions (*questions)(int)) : random_(seed), questions_(questions) {}

  std::vector<std::uint8_t> write(int presses) {
    for (int i = 0; i < presses; ++i) press();
    keys_.push_back('\r');
    return keys_;
  }

 private:
  int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  void key(int code) { keys_.push_back(static_cast<std::uint8_t>(code)); }

  void press() {
    const int roll = below(100);
    if (roll < 40) {
      key("8246"[below(4)]);
    } else if (roll < 55) {
      const bool left = below(2) == 0;
      key(0);
      key(left ? 75 : 77);
      slot_ = (slot_ + (left ? 13 : 1)) % 14;
    } else if (roll < 60) {
      key(0);
      key(below(256));  // any other second code, Enter and '0' among them
      if (keys_.back() == 75 || keys_.back() == 77) keys_.back() = 72;
    } else if (roll < 80) {
      key('0');
      for (int digits : questions_(slot_)) answer(digits);
    } else if (roll < 90) {
      key('.');
    } else if (roll < 95) {
      region_key();
    } else {
      int noise = 1 + below(255);
      if (noise == '\r' || noise == '0') noise = 'q';
      key(noise);
      if (noise == kFill) {
        for (int digits : questions_(slot_)) answer(digits);
      }
    }
  }

  // Ctrl+K twice as often as each command, so that regions grow.
  void region_key() {
    constexpr int kKeys[] = {11, 11, 27, 3, 24, 22, 18, kFill};
    const int code = kKeys[below(8)];
    key(code);
    if (code == kFill) {
      for (int digits : questions_(slot_)) answer(digits);
    }
  }

  // A digit taken back, Enter on the empty field, a letter, then up to one
  // digit more than the field takes, and Enter.
  void answer(int digits) {
    if (below(4) == 0) {
      key('0' + below(10));
      key(8);
    }
    if (below(4) == 0) key('\r');
    if (below(4) == 0) key('z');
    const int typed = 1 + below(digits + 1);
    for (int d = 0; d < typed; ++d) key('0' + below(10));
    key('\r');
  }

  std::mt19937 random_;
  Questions (*questions_)(int);
  std::vector<std::uint8_t> keys_;
  int slot_ = 0;
};

RoundData random_round(unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(931);
  for (auto& b : bytes) {
    // Mostly codes the editors know, now and then anything a file may hold.
    b = static_cast<std::uint8_t>(random() % 8 == 0 ? random() % 256 : random() % 15);
  }
  return parse_round(bytes);
}

void expect_background_rules(const RoundData& before, const RoundData& after) {
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 19; ++c) {
      const RoundCell& was = before[r][c];
      const RoundCell& now = after[r][c];
      const std::string where = "row " + std::to_string(r) + " column " + std::to_string(c);
      RoundCell items_of_now = was;
      items_of_now.back = now.back;
      items_of_now.backmove = now.backmove;
      EXPECT_EQ(describe(now), describe(items_of_now)) << where << ": an item field changed";
      if (now.back == was.back && now.backmove == was.backmove) continue;
      // A tile code the editor stores, on a row where it places it.
      EXPECT_TRUE(rounds::tile_placed_on_row(now.back, r)) << where << ": back " << int{now.back};
      if (now.back != rounds::kBridge) {
        EXPECT_EQ(now.backmove, 0) << where;
      }
    }
  }
}

void expect_item_rules(const RoundData& before, const RoundData& after) {
  for (int c = 0; c < 19; ++c) EXPECT_EQ(describe(after[0][c]), describe(before[0][c])) << "row 0";
  for (int r = 1; r < 7; ++r) {
    for (int c = 0; c < 19; ++c) {
      const RoundCell& was = before[r][c];
      const RoundCell& now = after[r][c];
      const std::string where = "row " + std::to_string(r) + " column " + std::to_string(c);
      EXPECT_EQ(now.back, was.back) << where;
      EXPECT_EQ(now.backmove, was.backmove) << where;
      if (now == was) continue;
      ASSERT_LT(now.item, rounds::kItemCodes) << where;
      // The fields the item asks for hold its answers; the others are 0.
      for (const rounds::CellField field : rounds::kItemFields) {
        if (!rounds::item_uses(now.item, field)) {
          EXPECT_EQ(now.*field, 0) << where << " item " << int{now.item};
        }
      }
    }
  }
}

class EditorProperty : public testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(home_); }

  // Runs the editor on a random round with the script, then the save and the
  // load (Enter at each name field, round.1 removed first so that the save
  // asks nothing). Returns the round as the editor left it.
  RoundData edit_save_and_load(void (*editor)(), const RoundData& start,
                               std::vector<std::uint8_t> script, const Editor& kind) {
    script.push_back('\r');  // the save's name field
    script.push_back('\r');  // the load's
    platform::install(std::make_unique<platform::HeadlessBackend>(script));
    rounds::ResetFileName();
    rounds::rounddata = start;
    editor();
    const RoundData edited = rounds::rounddata;

    platform::Framebuffer strip_only;
    kind.strip(strip_only, -1);
    EXPECT_EQ(e2e::same_region(platform::screen(), strip_only, 0, 368, 447, 399), "") << "strip";

    std::filesystem::remove("round.1");
    rounds::WriteBack();
    EXPECT_EQ(dir_.read("round.1"), round_file(edited)) << "saved bytes";
    rounds::rounddata = random_round(~0u);
    rounds::ReadBack();
    EXPECT_EQ(round_diff(rounds::rounddata, edited), "") << "loaded back";
    return edited;
  }

  const EditorDir dir_;

 private:
  std::filesystem::path home_;
  const InProcessGlyphTables tables_;
};

constexpr unsigned kScripts = 200;
constexpr int kPresses = 150;

TEST_F(EditorProperty, BackgroundEditorKeepsToItsFields) {
  for (unsigned seed = 1; seed <= kScripts; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const RoundData start = random_round(seed);
    const auto script = ScriptWriter(seed, background_answer_digits).write(kPresses);
    const RoundData edited = edit_save_and_load(editors::EditBack, start, script, kBackground);
    expect_background_rules(start, edited);
    if (HasFailure()) return;
  }
}

TEST_F(EditorProperty, ItemEditorKeepsToItsFieldsAndRows) {
  for (unsigned seed = 1; seed <= kScripts; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const RoundData start = random_round(1000 + seed);
    const auto script = ScriptWriter(seed, item_answer_digits).write(kPresses);
    const RoundData edited = edit_save_and_load(editors::EditItem, start, script, kItem);
    expect_item_rules(start, edited);
    if (HasFailure()) return;
  }
}

}  // namespace
