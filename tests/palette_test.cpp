// The palette strip and the cursor frames that both editors share, end to
// end: what entering shows, slot choice with its wrap between 0 and 13,
// extended keys that are not arrows, and what leaving leaves behind.
#include <gtest/gtest.h>

#include "support/editor_keys.h"

namespace {

using namespace editor_keys;

// The screen an editor shows right after entry: the title everywhere it has
// not drawn, its strip with the given slot inverted, and its first frame.
platform::Framebuffer entry_screen(const Editor& editor, int inverted_slot) {
  platform::Framebuffer expected = title_screen();
  editor.strip(expected, inverted_slot);
  editor.frame(expected, editor.first_row, 0);
  return expected;
}

e2e::Run run_in(const Editor& editor, const std::string& keys) {
  const EditorDir dir;
  return e2e::run_editor(dir, editor.enter + keys);
}

class EachEditor : public testing::TestWithParam<const Editor*> {};

INSTANTIATE_TEST_SUITE_P(Palette, EachEditor, testing::Values(&kBackground, &kItem),
                         [](const auto& info) { return std::string(info.param->name); });

// The strip holds the editor's glyphs (background: 8 high over white rows,
// slots 10..13 white; item: all 14), slot 0 inverted, the first frame, and
// the info panel still showing the title.
TEST_P(EachEditor, EntryShowsStripFirstFrameAndInvertedSlotZero) {
  const e2e::Run run = run_in(*GetParam(), "");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(same_below_menu(run.screen, entry_screen(*GetParam(), 0)), "");
}

TEST(Palette, FirstFramesStandWhereTheyShould) {
  // The model draws the frames from the cell geometry; pin the two first
  // outlines to their corners as well.
  const e2e::Run back = run_in(kBackground, "");
  const e2e::Run item = run_in(kItem, "");
  const platform::Framebuffer title = title_screen();
  struct Corner {
    const e2e::Run& run;
    int x;
    int y;
  };
  for (const Corner& c : {Corner{back, 16, 17}, Corner{back, 47, 26}, Corner{back, 16, 26},
                          Corner{item, 15, 41}, Corner{item, 48, 74}, Corner{item, 48, 41}}) {
    EXPECT_NE(c.run.screen.pixel(c.x, c.y), title.pixel(c.x, c.y)) << c.x << "," << c.y;
  }
  for (const Corner& c : {Corner{back, 15, 17}, Corner{back, 48, 27}, Corner{item, 14, 40},
                          Corner{item, 49, 75}, Corner{item, 16, 42}}) {
    EXPECT_EQ(c.run.screen.pixel(c.x, c.y), title.pixel(c.x, c.y)) << c.x << "," << c.y;
  }
}

struct SlotCase {
  const char* name;
  const Editor* editor;
  std::string arrows;
  int selected;
};

class SlotChoice : public testing::TestWithParam<SlotCase> {};

// Only the strip changes: the old slot shows normally again and the new
// one is inverted (a white slot inverted is a black square).
TEST_P(SlotChoice, InvertsOnlyTheSelectedSlot) {
  const SlotCase& c = GetParam();
  const e2e::Run run = run_in(*c.editor, c.arrows);
  EXPECT_EQ(same_below_menu(run.screen, entry_screen(*c.editor, c.selected)), "");
}

const std::string kLeft = e2e::left_arrow();
const std::string kRight = e2e::right_arrow();

INSTANTIATE_TEST_SUITE_P(
    Palette, SlotChoice,
    testing::Values(SlotCase{"BackLeftFromZeroWrapsToThirteen", &kBackground, kLeft, 13},
                    SlotCase{"BackRightFromThirteenWrapsToZero", &kBackground, kLeft + kRight, 0},
                    SlotCase{"BackFourteenRightsComeRound", &kBackground, repeat(kRight, 14), 0},
                    SlotCase{"BackFifteenRights", &kBackground, repeat(kRight, 15), 1},
                    SlotCase{"BackTileSlot", &kBackground, repeat(kRight, 9), 9},
                    SlotCase{"BackWhiteSlot", &kBackground, repeat(kRight, 11), 11},
                    SlotCase{"BackLeftsPastTheWrap", &kBackground, repeat(kLeft, 5), 9},
                    SlotCase{"ItemLeftFromZeroWrapsToThirteen", &kItem, kLeft, 13},
                    SlotCase{"ItemRightFromThirteenWrapsToZero", &kItem, kLeft + kRight, 0},
                    SlotCase{"ItemThereAndBack", &kItem, repeat(kRight, 6) + repeat(kLeft, 2), 4},
                    SlotCase{"ItemFourteenLefts", &kItem, repeat(kLeft, 14), 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExtendedCase {
  const char* name;
  const Editor* editor;
  int second_code;
};

class OtherExtendedKey : public testing::TestWithParam<ExtendedCase> {};

// The second code of an extended key goes to the slot choice only, even when
// it equals a move, place, delete or Enter code; the editor goes on with the
// next key, a move one column right.
TEST_P(OtherExtendedKey, ChangesNothing) {
  const ExtendedCase& c = GetParam();
  const e2e::Run run = run_in(*c.editor, e2e::extended(c.second_code) + "6");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(same_below_menu(run.screen, moved_screen(*c.editor, c.editor->first_row, 1)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Palette, OtherExtendedKey,
    testing::Values(ExtendedCase{"BackUpArrow", &kBackground, 72},
                    ExtendedCase{"BackDownArrow", &kBackground, 80},
                    ExtendedCase{"BackCodeOfTwo", &kBackground, '2'},
                    ExtendedCase{"BackCodeOfSix", &kBackground, '6'},
                    ExtendedCase{"BackCodeOfZero", &kBackground, '0'},
                    ExtendedCase{"BackCodeOfPoint", &kBackground, '.'},
                    ExtendedCase{"BackCodeOfEnter", &kBackground, 13},
                    ExtendedCase{"BackCodeZero", &kBackground, 0},
                    ExtendedCase{"ItemUpArrow", &kItem, 72},
                    ExtendedCase{"ItemCodeOfTwo", &kItem, '2'},
                    ExtendedCase{"ItemCodeOfEight", &kItem, '8'},
                    ExtendedCase{"ItemCodeOfZero", &kItem, '0'},
                    ExtendedCase{"ItemCodeOfPoint", &kItem, '.'},
                    ExtendedCase{"ItemCodeOfEnter", &kItem, 13}),
    [](const auto& info) { return std::string(info.param.name); });

// Enter takes the frame off and shows the selected slot normally again; the
// strip keeps its glyphs, the panel its last texts, and the edit menu writes
// its prompt again.
TEST_P(EachEditor, LeavingLeavesNoFrameAndNoInvertedSlot) {
  const Editor& editor = *GetParam();
  const e2e::Run run = run_in(editor, "662" + repeat(kRight, 3) + kLeft + "\r");
  EXPECT_EQ(run.status, 3);
  platform::Framebuffer expected = title_screen();
  editor.strip(expected, -1);
  panel(expected, {{456, 372, "BLANK"}});
  EXPECT_EQ(same_below_menu(run.screen, expected), "");
  EXPECT_EQ(e2e::text_at(run.screen, 16, 5, kEditMenuPrompt), "");
}

// Leaving on a white slot of the background strip restores it to white.
TEST(Palette, LeavingOnAWhiteSlotRestoresIt) {
  const e2e::Run run = run_in(kBackground, repeat(kLeft, 2) + "\r");
  EXPECT_EQ(e2e::region_is(run.screen, 32 * 12, 368, 32 * 12 + 31, 399, 1), "");
  platform::Framebuffer expected = title_screen();
  back_strip(expected, -1);
  EXPECT_EQ(same_below_menu(run.screen, expected), "");
}

// A second run starts afresh at the first cell with slot 0, whatever the
// first run left selected; the strip is drawn anew by the next editor.
TEST(Palette, EachRunStartsAtTheFirstCellWithSlotZero) {
  const e2e::Run run = run_in(kBackground, "26" + repeat(kRight, 4) + "\r" + "2\r");
  platform::Framebuffer expected = title_screen();
  kItem.strip(expected, 0);
  kItem.frame(expected, 1, 0);
  panel(expected, {{456, 372, "BLANK"}});  // the background editor's last move
  EXPECT_EQ(same_below_menu(run.screen, expected), "");
}

}  // namespace
