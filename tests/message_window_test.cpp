// The message window of the save and load commands: its frame, the texts at
// their pixel places, the band put back after every path, and the beep.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "prompts/message_window.h"
#include "support/harness.h"
#include "support/round_keys.h"

namespace {

using round_keys::PrintTo;
using round_keys::kFileMenu;
using round_keys::kQuestion;
using round_keys::kOpenError;
using round_keys::kLoad;
using round_keys::kSave;
using round_keys::name_field;

// Six letters more than the twenty characters the name field takes, and no letter twice: a field
// that kept the wrong twenty would show different text, not merely the right number of characters.
const std::string kTwentySixLetters = "abcdefghijklmnopqrstuvwxyz";

// One string at the pixel place of its first character's upper-left corner. Characters are 8
// pixels wide, so "round.1" at x = 152 covers 152 to 207.
struct Text {
  int x;
  int y;
  std::string text;
};
// The upper-left pixel of the block cursor; despite the name, x and y count pixels, not character
// columns and rows.
struct Cell {
  int x;
  int y;
};

// The band as the window shows it: the frame, then the texts, then the
// block cursor of the field being edited.
platform::Framebuffer window_model(const std::vector<Text>& texts, std::optional<Cell> cursor) {
  platform::Framebuffer s;
  s.rectangle(3, 202, 637, 228);
  // Texts go over the frame, in the order given. This matters for a text at y = 224, whose rows
  // 224 to 231 include the frame's bottom edge.
  for (const Text& t : texts) s.outtextxy(t.x, t.y, t.text);
  if (cursor) {
    s.setfillstyle(platform::kSolidFill, 1);
    // The bar includes both corners, so adding 7 gives an 8 x 8 block: a cursor at x = 208 fills
    // 208 to 215.
    s.bar(cursor->x, cursor->y, cursor->x + 7, cursor->y + 7);
  }
  return s;
}

// Adds nothing to the folder, so that `prepare` can be called without a null check. In the
// WindowPaths cases `round.1` and `view.rnd` are there all the same, because the test writes them
// itself.
void no_files(const e2e::WorkDir&) {}
// A file under the offered name makes the save command ask its replace question first.
void round_exists(const e2e::WorkDir& dir) { dir.write("round.1", round_keys::random_round(9)); }
// The file is still found, so the question comes, but opening it for writing then fails. The mode
// is set after the write, which it would otherwise block, and it only binds a process without
// root's rights.
void read_only_round(const e2e::WorkDir& dir) {
  round_exists(dir);
  ::chmod(dir.file("round.1").c_str(), 0444);
}
// A folder cannot be opened as a file to write, and the save command reports that without asking
// the replace question first.
void folder_named_sub(const e2e::WorkDir& dir) {
  std::filesystem::create_directory(dir.file("sub"));
}

// The run stops while the window is open.
struct WindowCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  void (*prepare)(const e2e::WorkDir&);
  // Everything typed from the start of the editor, the way into the file menu included; the window
  // has to be open when the keys run out.
  std::string keys;
  std::vector<Text> texts;
  // Empty where an error text stands in the window and no field is being edited.
  std::optional<Cell> cursor;
};

class WindowTexts : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowTexts, BandShowsTheTextsAtTheirPlaces) {
  e2e::WorkDir dir;
  GetParam().prepare(dir);
  const e2e::Run run = e2e::run_editor(dir, GetParam().keys);
  // 3 is the status of a run whose keys ended while the editor still waited for one. After another
  // ending the screen says nothing about the window, so the test stops here.
  ASSERT_EQ(run.status, 3) << run.error_text;
  const platform::Framebuffer model = window_model(GetParam().texts, GetParam().cursor);
  // The whole band is compared, not just the inside of the frame, so a stray pixel at its edges
  // fails too. An empty string means no difference.
  EXPECT_EQ(e2e::same_region(run.screen, model, 0, 200, 639, 231), "");
}

// Cursor places follow from the text before them, 8 pixels a character: the name starts at 152, so
// seven characters put the cursor at 152 + 56 = 208 and twenty at 152 + 160 = 312. The question
// starts at 8 and its answer at 408, fifty characters on. The seven backspaces remove the offered
// "round.1" before the letters are typed.
INSTANTIATE_TEST_SUITE_P(
    MessageWindow, WindowTexts,
    testing::Values(
        WindowCase{"SavePromptOffersRoundOne", no_files, kFileMenu + kSave,
                   {{8, 208, "Write file name :"}, {152, 208, "round.1"}}, Cell{208, 208}},
        WindowCase{"LoadPromptOffersRoundOne", no_files, kFileMenu + kLoad,
                   {{8, 208, "Read file name :"}, {152, 208, "round.1"}}, Cell{208, 208}},
        // Twenty characters fill the field; the cursor stands after them.
        WindowCase{"NameFieldTakesTwentyCharacters", no_files,
                   kFileMenu + kSave + std::string(7, e2e::kBackspace) + kTwentySixLetters,
                   {{8, 208, "Write file name :"}, {152, 208, kTwentySixLetters.substr(0, 20)}},
                   Cell{312, 208}},
        WindowCase{"ReplaceQuestionOnTheSecondLine", round_exists, kFileMenu + kSave + name_field(),
                   {{8, 208, "Write file name :"}, {152, 208, "round.1"}, {8, 216, kQuestion}},
                   Cell{408, 216}},
        // The third line's glyph rows cross the frame's bottom edge (y = 228).
        WindowCase{"OpenErrorAfterTheQuestionOnTheThirdLine", read_only_round,
                   kFileMenu + kSave + name_field() + "1\r",
                   {{8, 208, "Write file name :"},
                    {152, 208, "round.1"},
                    {8, 216, kQuestion},
                    {408, 216, "1"},
                    {8, 224, kOpenError}},
                   std::nullopt},
        WindowCase{"SaveOpenErrorOnTheSecondLine", folder_named_sub,
                   kFileMenu + kSave + name_field("sub"),
                   {{8, 208, "Write file name :"}, {152, 208, "sub"}, {8, 216, kOpenError}},
                   std::nullopt},
        WindowCase{"LoadOpenErrorOnTheSecondLine", no_files, kFileMenu + kLoad + name_field("nope"),
                   {{8, 208, "Read file name :"}, {152, 208, "nope"}, {8, 216, kOpenError}},
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame's place, checked without the model: 2 pixels inside the band at
// the top and right, 3 at the left and bottom.
TEST(MessageWindow, FrameStandsInsideTheBand) {
  e2e::WorkDir dir;
  const e2e::Run run = e2e::run_editor(dir, kFileMenu + kSave);
  ASSERT_EQ(run.status, 3) << run.error_text;
  const platform::Framebuffer& s = run.screen;
  // Each edge is a strip one pixel thick and must be lit from corner to corner; the black regions
  // checked next to it keep it from being thicker.
  EXPECT_EQ(e2e::region_is(s, 3, 202, 637, 202, 1), "");
  EXPECT_EQ(e2e::region_is(s, 3, 228, 637, 228, 1), "");
  EXPECT_EQ(e2e::region_is(s, 3, 202, 3, 228, 1), "");
  EXPECT_EQ(e2e::region_is(s, 637, 202, 637, 228, 1), "");
  EXPECT_EQ(e2e::region_is(s, 0, 200, 639, 201, 0), "");
  EXPECT_EQ(e2e::region_is(s, 0, 229, 639, 231, 0), "");
  EXPECT_EQ(e2e::region_is(s, 0, 200, 2, 231, 0), "");
  EXPECT_EQ(e2e::region_is(s, 638, 200, 639, 231, 0), "");
  // Rows 208 to 215 are left out between these two checks, because the prompt, the name and the
  // cursor stand there.
  EXPECT_EQ(e2e::region_is(s, 4, 203, 636, 207, 0), "");
  EXPECT_EQ(e2e::region_is(s, 4, 216, 636, 227, 0), "");
}

// A round whose pictures cross the band: ladders in row 3 (lower pieces
// down to y = 209) and items in row 4 (upper blocks from y = 210).
e2e::Bytes round_across_the_band() {
  std::vector<round_keys::ByteAt> bytes;
  for (int c = 0; c < 19; ++c) {
    // Ladders stand in the even columns only, so the band's upper rows hold both ladder pieces and
    // gaps.
    if (c % 2 == 0) bytes.push_back({round_keys::cell_offset(3, c), 5});
    // The values run from 1 to 13 and start again: column 12 gets 13, column 13 gets 1. None is 0,
    // so no cell of the row is left without an item.
    bytes.push_back({round_keys::cell_offset(4, c) + 3, static_cast<std::uint8_t>(1 + c % 13)});
  }
  return round_keys::round_with(bytes);
}

// After `view.rnd` has been loaded, one command in the file menu; the run
// ends when the file menu waits again.
struct PathCase {
  const char* name;
  void (*prepare)(const e2e::WorkDir&);
  // Typed when the file menu already waits after loading, so these start with the command itself,
  // not with the way into the menu.
  std::string keys;
  // The replace question beeps once and an error once: a save that asks and then fails to open the
  // file counts 2.
  int beeps;
  // True when `round.1` must end up with the bytes of `view.rnd`; otherwise it must keep its first
  // content.
  bool round_one_replaced;
  std::map<std::string, std::string> env = {};
};

class WindowPaths : public testing::TestWithParam<PathCase> {};

TEST_P(WindowPaths, ScreenIsAsBeforeTheCommand) {
  e2e::WorkDir dir;
  const e2e::Bytes view = round_across_the_band();
  const e2e::Bytes good = round_keys::random_round(9);
  dir.write("view.rnd", view);
  dir.write("round.1", good);
  // Comes after both writes, since one case takes the write permission from `round.1`, which must
  // exist by then.
  GetParam().prepare(dir);
  const std::string loaded = kFileMenu + kLoad + name_field("view.rnd");
  // The reference run stops at the file menu with the round on the screen. The second run types
  // the same keys first, so any difference comes from the command under test.
  const e2e::Run before = e2e::run_editor(dir, loaded);
  const e2e::Run run = e2e::run_editor(dir, loaded + GetParam().keys, GetParam().env);
  ASSERT_EQ(before.status, 3) << before.error_text;
  ASSERT_EQ(run.status, 3) << run.error_text;

  // The band is checked by itself first, so a failure there is told apart from one elsewhere on
  // the screen.
  EXPECT_EQ(e2e::same_region(run.screen, before.screen, 0, 200, 639, 231), "");
  EXPECT_EQ(e2e::same_region(run.screen, before.screen, 0, 0, 639, 399), "");
  EXPECT_EQ(round_keys::sound_events(run.log), round_keys::beeps(GetParam().beeps));
  // A refused, cancelled or failed save must leave the old file byte for byte, even when the fault
  // strikes after the answer "1".
  EXPECT_EQ(dir.read("round.1"), GetParam().round_one_replaced ? view : good);
}

// The "x" at the end of the error cases is the key that closes the error text. Without it the run
// would still end with status 3, but with the window open, and the screens would differ. Only the
// answer "1" replaces the file; "0" and "7" both refuse.
INSTANTIATE_TEST_SUITE_P(
    MessageWindow, WindowPaths,
    testing::Values(
        PathCase{"SaveEsc", no_files, kSave + "abc" + std::string(1, e2e::kEsc), 0, false},
        PathCase{"LoadEsc", no_files, kLoad + std::string(1, e2e::kEsc), 0, false},
        PathCase{"SavedUnderANewName", no_files, kSave + name_field("new.rnd"), 0, false},
        PathCase{"Replaced", no_files, kSave + name_field("round.1") + "1\r", 1, true},
        PathCase{"ReplaceRefused", no_files, kSave + name_field("round.1") + "0\r", 1, false},
        PathCase{"ReplaceRefusedByAnotherDigit", no_files, kSave + name_field("round.1") + "7\r", 1,
                 false},
        PathCase{"SaveOpenError", folder_named_sub, kSave + name_field("sub") + "x", 1, false},
        PathCase{"OpenErrorAfterTheQuestion",
                 [](const e2e::WorkDir& dir) { ::chmod(dir.file("round.1").c_str(), 0444); },
                 kSave + name_field("round.1") + "1\r" + "x", 2, false},
        PathCase{"WriteError", no_files, kSave + name_field("round.1") + "1\r" + "x", 2, false,
                 {{"ROUNDEDIT_FILE_FAULT", "flush"}}},
        PathCase{"Loaded", no_files, kLoad + name_field("view.rnd"), 0, false},
        PathCase{"LoadOpenError", no_files, kLoad + name_field("nope") + "x", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// In process: the window over a screen of random pixels.
class WindowInProcess : public testing::Test {
 protected:
  void SetUp() override {
    platform::install(std::make_unique<platform::HeadlessBackend>(std::span<const std::uint8_t>{}));
    // The fixed seed gives the same pixels in each run. Random content makes a shifted or partly
    // restored band show up, which a plain screen could hide.
    std::mt19937 generator(3);
    for (auto& byte : platform::screen().bits()) byte = static_cast<std::uint8_t>(generator());
    // A copy, taken once the pixels are in place, so later drawing on the screen does not change
    // it.
    original_ = platform::screen();
  }
  void TearDown() override { platform::finish(); }
  platform::Framebuffer original_;
};

TEST_F(WindowInProcess, OpeningTouchesOnlyTheBandAndClosingRestoresIt) {
  prompts::OutWindow(4);
  // A reference to the live screen: the checks after CloseWindow see the restored pixels through
  // it.
  const platform::Framebuffer& s = platform::screen();
  EXPECT_EQ(e2e::same_region(s, original_, 0, 0, 639, 199), "");
  EXPECT_EQ(e2e::same_region(s, original_, 0, 232, 639, 399), "");
  // The random pixels must be gone from the whole band, outside the frame as well as inside.
  EXPECT_EQ(e2e::same_region(s, window_model({}, std::nullopt), 0, 200, 639, 231), "");
  prompts::CloseWindow();
  EXPECT_EQ(e2e::same_region(s, original_, 0, 0, 639, 399), "");
  EXPECT_TRUE(prompts::windowimg.empty());
}

// Drawing into the open window does not reach what it saved.
TEST_F(WindowInProcess, ClosingUndoesWhatWasDrawnInside) {
  prompts::OutWindow(4);
  platform::setfillstyle(platform::kSolidFill, 1);
  // Overwrites the full band, frame included. If the window kept only a reference to the screen
  // instead of its own pixels, closing would bring back this bar.
  platform::bar(0, 200, 639, 231);
  platform::outtextxy(8, 224, "Oh,No! Open error!");
  prompts::CloseWindow();
  EXPECT_EQ(e2e::same_region(platform::screen(), original_, 0, 0, 639, 399), "");
}

}  // namespace
