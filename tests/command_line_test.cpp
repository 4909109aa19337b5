// The command line end to end: roundedit [OPTIONS] [ROUND] in the headless
// mode, and the parse of the arguments in-process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/command_line.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using e2e::kBackspace;
using e2e::kEnter;
using Args = std::vector<std::string>;
using Log = std::vector<std::string>;

const Log kWaitingLog = {"initgraph", "numlock on"};

std::string help_text() {
  e2e::WorkDir dir;
  return e2e::run_editor_with(dir, {"--help"}, "").output_text;
}

// The program ended before it opened the window or drew anything.
void expect_no_window(const e2e::Run& run) {
  EXPECT_EQ(run.log, Log{});
  EXPECT_EQ(e2e::region_is(run.screen, 0, 0, 639, 399, 0), "");
}

TEST(CommandLine, HelpAndVersionPrintOnStandardOutputAndExitZero) {
  const std::regex version("roundedit [0-9]+\\.[0-9]+\\.[0-9]+\n");
  struct Case {
    Args arguments;
    bool help;
  };
  const Case cases[] = {
      {{"--help"}, true},           {{"-h"}, true},
      {{"--help", "--bogus"}, true},  // the first word that ends the run wins
      {{"--version"}, false},       {{"castle.1", "--version"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    e2e::WorkDir dir;
    const e2e::Run run = e2e::run_editor_with(dir, c.arguments, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.error_text, "");
    expect_no_window(run);
    if (!c.help) {
      EXPECT_TRUE(std::regex_match(run.output_text, version)) << run.output_text;
      continue;
    }
    EXPECT_EQ(run.output_text.rfind("Usage: roundedit [OPTIONS] [ROUND]\n", 0), 0u) << run.output_text;
    EXPECT_NE(run.output_text.find("otherwise from " + e2e::editor_data_folder() + ".\n"),
              std::string::npos)
        << run.output_text;
    for (const char* status : {"  0  the quit", "  1  a picture", "  2  no display", "  3  the key",
                               "  4  out of memory", "  5  ROUND cannot", "  6  the command line"}) {
      EXPECT_NE(run.output_text.find(std::string("\n") + status), std::string::npos) << status;
    }
  }
}

TEST(CommandLine, AFaultPrintsOneLineAndTheUsageOnStandardErrorWithStatusSix) {
  const std::string usage = help_text();
  ASSERT_FALSE(usage.empty());
  struct Case {
    Args arguments;
    const char* line;
  };
  const Case cases[] = {
      {{"--bogus"}, "roundedit: unknown option \"--bogus\""},
      {{"-x", "castle.1"}, "roundedit: unknown option \"-x\""},
      {{"--pictures"}, "roundedit: --pictures needs a folder"},
      {{"--pictures="}, "roundedit: --pictures needs a folder"},
      {{"a.1", "b.1"}, "roundedit: one ROUND at most: \"a.1\" and \"b.1\" were given"},
      {{"--", "-x", "-y"}, "roundedit: one ROUND at most: \"-x\" and \"-y\" were given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    e2e::WorkDir dir;
    const e2e::Run run = e2e::run_editor_with(dir, c.arguments, "");
    EXPECT_EQ(run.status, 6);
    EXPECT_EQ(run.output_text, "");
    EXPECT_EQ(run.error_text, std::string(c.line) + "\n" + usage);
    expect_no_window(run);
  }
}

// Runs the editor as the user nobody when the tests run as root, who may
// read any file.
std::map<std::string, std::string> as_a_plain_user(const e2e::WorkDir& dir) {
  if (::geteuid() != 0) return {};
  fs::permissions(dir.path(), fs::perms::all, fs::perm_options::add);
  return {{"ROUNDEDIT_TEST_WRAPPER", "setpriv --reuid=65534 --regid=65534 --clear-groups"}};
}

TEST(CommandLine, ARoundThatCannotBeReadEndsWithOneLineAndStatusFiveBeforeTheWindow) {
  struct Case {
    const char* what;
    std::string round;
    std::function<void(const e2e::WorkDir&)> prepare;
    std::string line;
    bool plain_user = false;
  };
  const std::string long_name(80, 'n');
  const Case cases[] = {
      {"a folder", "levels", [](const e2e::WorkDir& d) { fs::create_directory(d.file("levels")); },
       "cannot open the round \"levels\": it is a folder"},
      {"a named pipe", "pipe", [](const e2e::WorkDir& d) { ::mkfifo(d.file("pipe").c_str(), 0644); },
       "cannot open the round \"pipe\": it is not a regular file"},
      {"a device", "/dev/null", [](const e2e::WorkDir&) {},
       "cannot open the round \"/dev/null\": it is not a regular file"},
      {"a missing folder", "nowhere/castle.1", [](const e2e::WorkDir&) {},
       "cannot open the round \"nowhere/castle.1\": there is no folder \"nowhere\""},
      {"a file as a folder", "castle.1/x", [](const e2e::WorkDir& d) { d.write("castle.1", {1}); },
       "cannot open the round \"castle.1/x\": Not a directory"},
      {"a name too long for the editor", long_name, [](const e2e::WorkDir&) {},
       "cannot open the round \"" + long_name + "\": the name is longer than 79 characters"},
      {"an empty name", "", [](const e2e::WorkDir&) {}, "the ROUND name is empty"},
      {"no read permission", "locked.1",
       [](const e2e::WorkDir& d) {
         d.write("locked.1", e2e::Bytes(931, 7));
         fs::permissions(d.file("locked.1"), fs::perms::owner_write);
       },
       "cannot open the round \"locked.1\": Permission denied", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::WorkDir dir;
    c.prepare(dir);
    const auto env = c.plain_user ? as_a_plain_user(dir) : std::map<std::string, std::string>{};
    const e2e::Run run = e2e::run_editor_with(dir, {c.round}, e2e::quit_keys(), env);
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.output_text, "");
    EXPECT_EQ(run.error_text, "roundedit: " + c.line + "\n");
    expect_no_window(run);
  }
}

// A round whose every cell shows something: tile k % 10 and item k % 14 of
// cell k, with parameters.
e2e::Bytes busy_round() {
  e2e::Bytes bytes(931);
  for (std::size_t k = 0; k < 133; ++k) {
    const std::uint8_t fields[7] = {static_cast<std::uint8_t>(k % 10), 1, 9,
                                    static_cast<std::uint8_t>(k % 14), 2, 3, 4};
    std::copy(fields, fields + 7, bytes.begin() + static_cast<std::ptrdiff_t>(7 * k));
  }
  return bytes;
}

// The load command typed by keys: the file menu, "1.load background", the
// offered "round.1" erased, `name` typed; a failing open awaits one key.
std::string typed_load(const std::string& name, bool open_fails) {
  std::string keys = std::string("1") + kEnter + "1" + kEnter + std::string(7, kBackspace) + name + kEnter;
  if (open_fails) keys += "x";
  return keys + "0" + kEnter;  // back to the main menu
}

e2e::Bytes first_bytes(e2e::Bytes bytes, std::size_t count) {
  bytes.resize(count);
  return bytes;
}

struct StartRound {
  const char* what;
  std::string name;
  std::optional<e2e::Bytes> bytes;  // nullopt: not there yet
};

const StartRound kStartRounds[] = {
    {"a whole round", "castle.1", busy_round()},
    {"a short file", "short.1", first_bytes(busy_round(), 100)},
    {"a round in a subfolder", "levels/castle.1", busy_round()},
    {"a name not there yet", "new.1", std::nullopt},
};

void put_round(const e2e::WorkDir& dir, const StartRound& c) {
  fs::create_directories(dir.file(c.name).parent_path());
  if (c.bytes) dir.write(c.name, *c.bytes);
}

TEST(CommandLine, ARoundStartsAsTheLoadCommandTypedByKeysLeavesTheScreen) {
  for (const StartRound& c : kStartRounds) {
    SCOPED_TRACE(c.what);
    e2e::WorkDir dir;
    put_round(dir, c);
    const e2e::Run started = e2e::run_editor_with(dir, {c.name}, "");
    const e2e::Run typed = e2e::run_editor(dir, typed_load(c.name, !c.bytes));
    EXPECT_EQ(started.status, 3);
    EXPECT_EQ(typed.status, 3);
    EXPECT_EQ(started.log, kWaitingLog);
    EXPECT_EQ(e2e::same_region(started.screen, typed.screen, 0, 0, 639, 399), "");
    // The view is drawn: the title no longer shows in the round area.
    EXPECT_NE(e2e::glyph_at(started.screen, 0, 0, 640, 400, e2e::test_title(), 0), "");
  }
}

TEST(CommandLine, ARoundIsTheNameBothPromptsOfferAndTheSaveWritesIt) {
  for (const StartRound& c : kStartRounds) {
    SCOPED_TRACE(c.what);
    e2e::WorkDir dir;
    put_round(dir, c);
    const std::string file_menu = std::string("1") + kEnter;
    const e2e::Run load_prompt = e2e::run_editor_with(dir, {c.name}, file_menu + "1" + kEnter);
    EXPECT_EQ(e2e::text_at(load_prompt.screen, 152, 208, c.name), "");
    const e2e::Run save_prompt = e2e::run_editor_with(dir, {c.name}, file_menu + "2" + kEnter);
    EXPECT_EQ(e2e::text_at(save_prompt.screen, 152, 208, c.name), "");

    // Enter takes the name; an existing file asks the replace question.
    const std::string replace = c.bytes ? std::string("1") + kEnter : "";
    const e2e::Run saved = e2e::run_editor_with(dir, {c.name}, file_menu + "2" + kEnter + kEnter + replace);
    EXPECT_EQ(saved.status, 3);
    e2e::Bytes expected = c.bytes.value_or(e2e::Bytes{});
    expected.resize(931, 0);  // what a short file leaves of the empty round
    EXPECT_EQ(dir.read(c.name), expected);
  }
}

TEST(CommandLine, PicturesComeFromTheNamedFolderOnly) {
  struct Case {
    const char* what;
    bool pictures_in_current_folder;
    bool joined;          // --pictures=DIR rather than --pictures DIR
    bool named_has_back;  // the named folder holds back.fnt
  };
  const Case cases[] = {
      {"a folder of its own", false, false, true},
      {"as one word", false, true, true},
      {"the current folder's pictures are not read", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::WorkDir current(c.pictures_in_current_folder ? e2e::WorkDir::Pictures::kTest
                                                      : e2e::WorkDir::Pictures::kNone);
    e2e::WorkDir named;
    if (!c.named_has_back) fs::remove(named.file("back.fnt"));
    const std::string folder = named.path().string();
    const Args arguments = c.joined ? Args{"--pictures=" + folder} : Args{"--pictures", folder};
    const e2e::Run run = e2e::run_editor_with(current, arguments, "");
    if (c.named_has_back) {
      // The title of the named folder, above the menu line.
      EXPECT_EQ(e2e::glyph_at(run.screen, 0, 0, 640, 5, e2e::test_title(), 0), "");
      EXPECT_EQ(run.status, 3) << run.error_text;
      EXPECT_EQ(run.log, kWaitingLog);
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error_text, "roundedit: cannot read the picture file \"back.fnt\": it is missing or "
                              "empty (looked in \"" + fs::canonical(named.path()).string() + "\")\n");
  }
}

TEST(ParseCommandLine, TakesOneRoundAndThePictureFolder) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::optional<std::string> round;
    std::string pictures;
  };
  const Case cases[] = {
      {{}, std::nullopt, ""},
      {{"castle.1"}, "castle.1", ""},
      {{"-"}, "-", ""},  // a lone dash is a file name
      {{"--", "--help"}, "--help", ""},
      {{"--pictures", "art", "castle.1"}, "castle.1", "art"},
      {{"castle.1", "--pictures=art"}, "castle.1", "art"},
      {{"--pictures", "a", "--pictures", "b"}, std::nullopt, "b"},  // the last one counts
      {{"--pictures", "--help"}, std::nullopt, "--help"},            // a folder's name, whatever it is
  };
  for (const Case& c : cases) {
    const auto parsed = shell::ParseCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<shell::StartOptions>(parsed)) << std::get<shell::EarlyExit>(parsed).error;
    const auto& options = std::get<shell::StartOptions>(parsed);
    EXPECT_EQ(options.round, c.round);
    EXPECT_EQ(options.pictures_folder, c.pictures);
  }
}

}  // namespace
