// The menu shell end to end: start-up, the four menu states, the exits.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/harness.h"

namespace {

using e2e::kBackspace;
using e2e::kEnter;
using e2e::kEsc;
using Log = std::vector<std::string>;

const Log kNormalEndLog = {"initgraph", "numlock on", "numlock off", "closegraph"};
const Log kWaitingLog = {"initgraph", "numlock on"};
const Log kMissingPictureLog = {"initgraph", "numlock on", "textmode 7"};
const char* const kScriptEnded = "roundedit: key script ended\n";

// Each digit answer typed the way a user does: the digit, then Enter.
std::string answers(const std::string& digits) {
  std::string keys;
  for (char d : digits) keys += std::string(1, d) + kEnter;
  return keys;
}

struct Prompt {
  const char* text;
  int field_x;
};
const Prompt kMainMenu = {"1.file 2.edit 0.quit", 184};
const Prompt kFileMenu = {"1.load background 2.save background 0.quit", 360};
const Prompt kEditMenu = {"1.background 2.item 0.quit", 232};
const Prompt kQuitQuestion = {"Are you sure? 0.Yes 1.No", 216};

// The menu line holds the prompt at (16,5), black up to the field, the
// block cursor of an empty one-digit field, and black to its right end.
std::string menu_line_shows(const platform::Framebuffer& s, const Prompt& p) {
  const int text_end = 16 + 8 * static_cast<int>(std::string(p.text).size());
  std::string diff = e2e::text_at(s, 16, 5, p.text);
  if (diff.empty()) diff = e2e::region_is(s, text_end, 5, p.field_x - 1, 13, 0);
  if (diff.empty()) diff = e2e::region_is(s, p.field_x, 5, p.field_x + 7, 12, 1);
  if (diff.empty()) diff = e2e::region_is(s, p.field_x, 13, 623, 13, 0);
  if (diff.empty()) diff = e2e::region_is(s, p.field_x + 8, 5, 623, 13, 0);
  if (diff.empty()) diff = e2e::region_is(s, 16, 13, 623, 13, 0);
  return diff;
}

// The title picture everywhere but the menu line (16,5)-(623,13).
std::string title_around_menu_line(const platform::Framebuffer& s, const e2e::Bytes& title) {
  platform::Framebuffer expected;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool menu_line = x >= 16 && x <= 623 && y >= 5 && y <= 13;
      const int bit = (title[y * 80 + x / 8] >> (7 - x % 8)) & 1;
      expected.set_pixel(x, y, menu_line ? s.pixel(x, y) : bit);
    }
  }
  return e2e::same_region(s, expected, 0, 0, 639, 399);
}

TEST(Shell, ConfirmedQuitEndsCleanly) {
  e2e::WorkDir dir;
  const e2e::Run run = e2e::run_editor(dir, e2e::quit_keys());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.log, kNormalEndLog);
  EXPECT_EQ(e2e::region_is(run.screen, 0, 0, 639, 399, 0), "");
}

TEST(Shell, StartsWithTheTitleAtOriginAndTheMainMenu) {
  e2e::WorkDir dir;
  const e2e::Run run = e2e::run_editor(dir, "");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.error_text, kScriptEnded);
  EXPECT_EQ(run.log, kWaitingLog);
  EXPECT_EQ(title_around_menu_line(run.screen, e2e::test_title()), "");
  EXPECT_EQ(menu_line_shows(run.screen, kMainMenu), "");
}

TEST(Shell, EachMenuStateShowsItsPromptAndField) {
  struct Case {
    std::string keys;
    Prompt prompt;
  };
  const Case cases[] = {
      {"", kMainMenu},
      {answers("1"), kFileMenu},
      {answers("2"), kEditMenu},
      {answers("0"), kQuitQuestion},
      {answers("10"), kMainMenu},
      {answers("20"), kMainMenu},
      {answers("01"), kMainMenu},
      // The quit question's 1 leads to the main menu, not the sub-menu used last.
      {answers("1001"), kMainMenu},
      {answers("2001"), kMainMenu},
      {answers("1002"), kQuitQuestion},
  };
  e2e::WorkDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE("answers " + c.keys);
    const e2e::Run run = e2e::run_editor(dir, c.keys);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(menu_line_shows(run.screen, c.prompt), "");
  }
}

TEST(Shell, AnswersNotOfferedShowTheSamePromptAgain) {
  struct State {
    std::string reach;
    Prompt prompt;
    std::string ignored;
  };
  const State states[] = {
      {"", kMainMenu, "3456789"},
      {answers("1"), kFileMenu, "3456789"},
      {answers("2"), kEditMenu, "3456789"},
      {answers("0"), kQuitQuestion, "23456789"},
  };
  e2e::WorkDir dir;
  for (const State& state : states) {
    for (char digit : state.ignored) {
      SCOPED_TRACE(std::string(state.prompt.text) + ", answer " + digit);
      // The field comes back empty: the prompt was shown anew.
      const e2e::Run run = e2e::run_editor(dir, state.reach + answers(std::string(1, digit)));
      EXPECT_EQ(run.status, 3);
      EXPECT_EQ(menu_line_shows(run.screen, state.prompt), "");
    }
  }
}

TEST(Shell, MenuAnswerIsExactlyOneDigit) {
  // Enter on the empty field and Esc do nothing, a second digit is refused,
  // Backspace takes the digit back.
  e2e::WorkDir dir;
  const std::string keys = std::string(1, kEnter) + kEsc + "1" + "2" + kBackspace + "0" + kEnter;
  const e2e::Run run = e2e::run_editor(dir, keys);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(menu_line_shows(run.screen, kQuitQuestion), "");
}

TEST(Shell, QuitFromDeepInTheMenusEndsNormally) {
  e2e::WorkDir dir;
  const e2e::Run run = e2e::run_editor(dir, answers("17029003100"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.error_text, "");
  EXPECT_EQ(run.log, kNormalEndLog);
  EXPECT_EQ(e2e::region_is(run.screen, 0, 0, 639, 399, 0), "");
}

TEST(Shell, RoundIsKeptAcrossEditorAndMenuReentry) {
  e2e::WorkDir dir;
  const std::string keys = answers("21") + e2e::right_arrow() + e2e::right_arrow() +
                           e2e::right_arrow() + "0" + kEnter  // road 3 in the top-left cell
                           + answers("0") + answers("10")     // leave, visit the file menu
                           + answers("21") + kEnter           // the editor again, left at once
                           + answers("2") + kEnter            // and the item editor
                           + answers("0") + answers("12") + kEnter  // save as round.1
                           + answers("0") + e2e::quit_keys();
  const e2e::Run run = e2e::run_editor(dir, keys);
  ASSERT_EQ(run.status, 0) << run.error_text;
  e2e::Bytes expected(931, 0);
  expected[0] = 3;
  EXPECT_EQ(dir.read("round.1"), expected);
}

TEST(Shell, MissingOrEmptyPictureEndsInTextModeWithStatusOne) {
  struct Case {
    const char* name;
    bool empty;  // an empty file rather than none
    bool title_drawn;
  };
  const Case cases[] = {
      {"title", false, false},   {"title", true, false},   {"back.fnt", false, true},
      {"back.fnt", true, true},  {"item.fnt", false, true}, {"item.fnt", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.empty ? "empty " : "missing ") + c.name);
    e2e::WorkDir dir;
    if (c.empty) {
      dir.write(c.name, {});
    } else {
      std::remove(dir.file(c.name).c_str());
    }
    const e2e::Run run = e2e::run_editor(dir, e2e::quit_keys());
    EXPECT_EQ(run.status, 1);
    // Num Lock is left on and the graphics are not closed.
    EXPECT_EQ(run.log, kMissingPictureLog);
    // Named although standard error is not a terminal, with the folders
    // looked in: an empty file of the current folder is the one read, a
    // missing one is looked for in the installed data folder too.
    const std::string folder = "\"" + std::filesystem::canonical(dir.path()).string() + "\"";
    const std::string looked_in =
        c.empty ? folder : folder + ", \"" + e2e::editor_data_folder() + "\"";
    EXPECT_EQ(run.error_text, std::string("roundedit: cannot read the picture file \"") + c.name +
                                  "\": it is missing or empty (looked in " + looked_in + ")\n");
    if (c.title_drawn) {
      EXPECT_EQ(e2e::glyph_at(run.screen, 0, 0, 640, 400, e2e::test_title(), 0), "");
    } else {
      EXPECT_EQ(e2e::region_is(run.screen, 0, 0, 639, 399, 0), "");
    }
  }
}

// A folder, FIFO, device or loop of links where a picture file belongs is
// named for what it is; the program ends as for a missing file, opening
// nothing (a FIFO would block the open).
TEST(Shell, PictureThatIsNoRegularFileIsNamedAsSuch) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* why;
  };
  namespace fs = std::filesystem;
  const Case cases[] = {
      {"folder", [](const fs::path& at) { fs::create_directory(at); }, "it is a folder"},
      {"FIFO", [](const fs::path& at) { ::mkfifo(at.c_str(), 0644); }, "it is a FIFO"},
      {"device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
       "it is a character device"},
      {"loop of links", [](const fs::path& at) { fs::create_symlink(at.filename(), at); },
       "it is a loop of links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::WorkDir dir;
    fs::remove(dir.file("back.fnt"));
    c.make(dir.file("back.fnt"));
    const e2e::Run run = e2e::run_editor(dir, e2e::quit_keys());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.log, kMissingPictureLog);
    EXPECT_EQ(run.error_text, std::string("roundedit: cannot read the picture file \"back.fnt\": ") +
                                  c.why + ", not a regular file (looked in \"" +
                                  fs::canonical(dir.path()).string() + "\")\n");
  }
}

// A link named title in the current folder that leads nowhere is the
// user's own entry: the program ends with status 1 naming the current
// folder alone, rather than reading the installed title past it.
TEST(Shell, DanglingTitleLinkIsNotPassedOver) {
  namespace fs = std::filesystem;
  e2e::WorkDir dir;
  fs::remove(dir.file("title"));
  fs::create_symlink("no-such-picture", dir.file("title"));
  const e2e::Run run = e2e::run_editor(dir, e2e::quit_keys());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.log, kMissingPictureLog);
  EXPECT_EQ(run.error_text, "roundedit: cannot read the picture file \"title\": it is missing or empty (looked in \"" +
                                fs::canonical(dir.path()).string() + "\")\n");
}

TEST(Shell, TitleReadsOnlyItsFirst32000Bytes) {
  struct Case {
    const char* what;
    std::size_t bytes;
  };
  for (const Case& c : {Case{"short: fills the top", 8000}, Case{"long: the rest is not read", 40000}}) {
    SCOPED_TRACE(c.what);
    e2e::WorkDir dir;
    e2e::Bytes title = e2e::test_title();
    title.resize(c.bytes, 0xFF);
    dir.write("title", title);
    title.resize(32000, 0);  // what a short file leaves: black
    const e2e::Run run = e2e::run_editor(dir, "");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(title_around_menu_line(run.screen, title), "");
  }
}

// Runs the editor on a pseudo-terminal (util-linux `script`), so that its
// standard error is a terminal; returns what the terminal showed.
std::string run_on_terminal(const e2e::WorkDir& dir, int* status) {
  const std::string command = "cd '" + dir.path().string() +
                              "' && script -qec 'ROUNDEDIT_VIDEO=headless " ROUNDEDIT_BINARY
                              " </dev/null' /dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string shown;
  char chunk[256];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) shown.append(chunk, got);
  const int wait_status = ::pclose(pipe);
  *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return shown;
}

TEST(Shell, MissingPictureIsNamedOnATerminal) {
  if (std::system("script -qec true /dev/null >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no util-linux script or no pseudo-terminal";
  }
  e2e::WorkDir dir;
  std::remove(dir.file("back.fnt").c_str());
  int status = -1;
  const std::string shown = run_on_terminal(dir, &status);
  EXPECT_EQ(status, 1);
  // One line, naming the file.
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.find("\"back.fnt\""), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\n'), shown.size() - 1) << shown;
}

}  // namespace
