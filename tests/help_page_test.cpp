// The help page end to end: F12 opens it wherever a key is awaited and F1
// wherever the reader ignores F1; 1, 2 and Space turn its two pages; the key
// that closes it is swallowed and
// the screen, the log and the files are then exactly as without the page.
// F1 keeps its old effects where it had one.
#include <gtest/gtest.h>

#include "shell/help_page.h"
#include "support/editor_keys.h"

namespace {

using namespace editor_keys;

const std::string kF1 = e2e::extended(59);
const std::string kF12 = e2e::extended(134);

struct Context {
  const char* name;
  std::string keys;  // from the start to the wait
  bool f1_opens;     // the waiting reader ignores F1
};

const std::string kSaveRound1 = "1\r2\r\r";
const Context kContexts[] = {
    {"MainMenu", "", true},
    {"FileMenu", "1\r", true},
    {"QuitQuestion", "0\r", true},
    {"FileNameField", "1\r2\r", false},
    {"ReplaceQuestion", kSaveRound1 + "2\r\r", true},
    {"OpenErrorMessage", "1\r1\r" + std::string(20, e2e::kBackspace) + "nothing\r", false},
    {"BackgroundEditor", kBackgroundEditor + "26", true},
    {"BridgeQuestion", kBackgroundEditor + select_slot(7) + "0", true},
    {"ItemEditor", kItemEditor + "6", true},
    {"ItemQuestion", kItemEditor + select_slot(3) + "0" + "1\r", true},
    // The hero's one question answered: the item editor waits again, and
    // F1 is the help page's there as before the question.
    {"ItemEditorAfterAQuestion", kItemEditor + select_slot(1) + "0" + "1\r", true},
};

// Keys that would each do something in most of the contexts.
const std::string kClosingKeys[] = {"6", "\r", e2e::right_arrow(), kF12, "x"};

void expect_same_run(const e2e::Run& with, const e2e::Run& without, const e2e::WorkDir& with_dir,
                     const e2e::WorkDir& without_dir) {
  EXPECT_EQ(with.status, without.status);
  EXPECT_EQ(e2e::same_region(with.screen, without.screen, 0, 0, 639, 399), "");
  EXPECT_EQ(with.log, without.log);
  EXPECT_EQ(with_dir.exists("round.1"), without_dir.exists("round.1"));
}

TEST(HelpPage, ClosesOnAnyKeyAndLeavesEverythingAsWithoutIt) {
  const EditorDir page_dir;
  const platform::Framebuffer page = e2e::run_editor(page_dir, kF12).screen;
  for (const Context& context : kContexts) {
    for (const std::string& help_key : {kF12, kF1}) {
      if (help_key == kF1 && !context.f1_opens) continue;
      const EditorDir open_dir;
      const e2e::Run open = e2e::run_editor(open_dir, context.keys + help_key);
      EXPECT_EQ(e2e::same_region(open.screen, page, 0, 0, 639, 399), "")
          << context.name << (help_key == kF1 ? " F1" : " F12") << " shows the page";
      for (const std::string& closing : kClosingKeys) {
        SCOPED_TRACE(std::string(context.name) + (help_key == kF1 ? " F1" : " F12") +
                     ", closed by code " + std::to_string(closing.back()));
        const EditorDir with_dir;
        const EditorDir without_dir;
        const e2e::Run with = e2e::run_editor(with_dir, context.keys + help_key + closing);
        const e2e::Run without = e2e::run_editor(without_dir, context.keys);
        expect_same_run(with, without, with_dir, without_dir);
        if (testing::Test::HasFailure()) return;
      }
    }
  }
}

// Its second page covers the whole screen with the loaded glyphs.
TEST(HelpPage, ShowsEveryTileAndItemGlyph) {
  const EditorDir dir;
  const e2e::Run run = e2e::run_editor(dir, kBackgroundEditor + "26" + kF12 + "2");
  ASSERT_EQ(run.status, 3) << run.error_text;
  for (int code = 0; code < 10; ++code) {
    const shell::GlyphPlace at = shell::TileGlyphPlace(code);
    EXPECT_EQ(e2e::glyph_at(run.screen, at.x, at.y, 32, 8, back_glyphs(), code), "") << "tile " << code;
  }
  for (int code = 0; code < 14; ++code) {
    const shell::GlyphPlace at = shell::ItemGlyphPlace(code);
    EXPECT_EQ(e2e::glyph_at(run.screen, at.x, at.y, 32, 32, item_glyphs(), code), "") << "item " << code;
  }
}

// The same page every time, drawn once and copied after, and nothing of the
// screen under it shows through: over the title and over an editor alike.
TEST(HelpPage, IsTheSameOnEveryOpening) {
  const EditorDir first_dir;
  const EditorDir later_dir;
  const e2e::Run first = e2e::run_editor(first_dir, kF12);
  const e2e::Run later = e2e::run_editor(later_dir, kF12 + "x" + kItemEditor + "6" + kF1 + "x" + kF12);
  EXPECT_EQ(e2e::same_region(first.screen, later.screen, 0, 0, 639, 399), "");
}

// 1 and 2 show that page, Space the other one; whichever page shows, any
// other key closes them, leaving everything as without them.
TEST(HelpPage, TurnsItsPagesOn1And2AndSpace) {
  const EditorDir first_dir;
  const EditorDir second_dir;
  const platform::Framebuffer first = e2e::run_editor(first_dir, kF12).screen;
  const platform::Framebuffer second = e2e::run_editor(second_dir, kF12 + "2").screen;
  EXPECT_NE(e2e::same_region(first, second, 0, 0, 639, 399), "") << "the two pages are the same";
  const struct {
    const char* keys;
    const platform::Framebuffer& shows;
  } turns[] = {
      {"1", first}, {"2", second}, {"21", first}, {"22", second},
      {" ", second}, {"  ", first}, {"2 ", first}, {" 1 ", second},
  };
  for (const auto& turn : turns) {
    const EditorDir dir;
    EXPECT_EQ(e2e::same_region(e2e::run_editor(dir, kF12 + turn.keys).screen, turn.shows, 0, 0, 639, 399), "")
        << "F12 then \"" << turn.keys << "\"";
  }
  for (const std::string& closing : kClosingKeys) {
    SCOPED_TRACE("the second page closed by code " + std::to_string(closing.back()));
    const EditorDir with_dir;
    const EditorDir without_dir;
    const std::string context = kItemEditor + "6";
    expect_same_run(e2e::run_editor(with_dir, context + kF12 + "2" + closing),
                    e2e::run_editor(without_dir, context), with_dir, without_dir);
  }
  // The second page, too, is drawn once and copied after.
  const EditorDir later_dir;
  const e2e::Run later = e2e::run_editor(later_dir, kF12 + "2x" + kBackgroundEditor + "6" + kF12 + " ");
  EXPECT_EQ(e2e::same_region(later.screen, second, 0, 0, 639, 399), "");
}

// Where F1 did something before, it still does: a ';' in the file-name
// field, the end of the wait under an error message.
TEST(HelpPage, F1KeepsItsOldEffects) {
  const EditorDir dir;
  const e2e::Run typed = e2e::run_editor(dir, "1\r2\r" + kF1 + "\r");
  EXPECT_TRUE(dir.exists("round.1;")) << typed.error_text;
  const std::string error_wait = "1\r1\r" + std::string(20, e2e::kBackspace) + "nothing\r";
  const EditorDir f1_dir;
  const EditorDir x_dir;
  const e2e::Run f1 = e2e::run_editor(f1_dir, error_wait + kF1);
  const e2e::Run x = e2e::run_editor(x_dir, error_wait + "x");
  expect_same_run(f1, x, f1_dir, x_dir);
}

// A key script that ends right after an extended key's 0 still hands that
// 0 out: under the error message it ends the wait, as any key does.
TEST(HelpPage, ALastZeroStillReachesItsReader) {
  const std::string error_wait = "1\r1\r" + std::string(20, e2e::kBackspace) + "nothing\r";
  const EditorDir zero_dir;
  const EditorDir x_dir;
  const e2e::Run zero = e2e::run_editor(zero_dir, error_wait + std::string(1, '\0'));
  const e2e::Run x = e2e::run_editor(x_dir, error_wait + "x");
  expect_same_run(zero, x, zero_dir, x_dir);
}

}  // namespace
