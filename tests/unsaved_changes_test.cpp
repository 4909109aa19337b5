// The end signals in the headless mode, end to end: SIGTERM, SIGHUP and
// SIGINT end the program as the confirmed quit does, writing the screen and
// the log; a round with unsaved changes is first kept in a new recovery file
// whose bytes are the round's, named on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/quoted_name.h"
#include "platform/files/recovery_copy.h"
#include "support/harness.h"
#include "support/round_keys.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;
using e2e::Bytes;
using round_keys::PrintTo;

// A road (slot 1) in the top-left cell, back at the main menu.
const std::string kPlaceRoad = "2\r1\r" + e2e::right_arrow() + "0\r0\r";
const std::string kMissing = "missing.1";

// The load of a name that does not exist: its beep is the moment the test
// knows every key before it was taken, and its open error then waits for a
// key. The round stays as it was; the current name becomes kMissing.
const std::string kLoadMissing = round_keys::kFileMenu + round_keys::kLoad +
                                 round_keys::name_field(kMissing);

Bytes round_with_road() { return round_keys::round_with({{0, 1}}); }

// The line on standard error beside the load's open error.
std::string load_refused(const std::string& name) {
  return "roundedit: cannot load " + platform::quoted_name(name) + ": No such file or directory\n";
}

std::vector<std::string> recovery_files(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".recovered") != std::string::npos) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string kept_line(const fs::path& path) {
  return "roundedit: the unsaved round is kept in \"" + path.string() + "\"\n";
}

// Runs the keys, waits until the load's beep has sounded (or, without keys,
// until the program waits for its first key), sends the signal and collects
// the run. `meanwhile` runs before the signal.
e2e::Run signalled_run(const e2e::WorkDir& dir, const std::string& keys, int signal_number,
                       const std::map<std::string, std::string>& env = {},
                       const std::function<void()>& meanwhile = {}) {
  e2e::LiveRun live(dir, env);
  EXPECT_TRUE(live.wait_for_log("numlock on")) << "the program did not start";
  live.send(keys);
  if (!keys.empty()) {
    EXPECT_TRUE(live.wait_for_log("nosound")) << "the load's beep never came";
  }
  if (meanwhile) meanwhile();
  live.signal(signal_number);
  return live.finish();
}

struct EndSignal {
  const char* name;
  int signal_number;
  std::string keys;
  bool unsaved;
};

class EndSignals : public testing::TestWithParam<EndSignal> {};

// Every signal ends the program as the confirmed quit does: a black screen,
// Num Lock off, the graphics closed, both files written. Only a round with
// unsaved changes leaves a recovery file, and then the status tells so.
TEST_P(EndSignals, EndAsTheQuitDoesKeepingOnlyUnsavedRounds) {
  const EndSignal& end = GetParam();
  e2e::WorkDir dir;
  const e2e::Run run = signalled_run(dir, end.keys, end.signal_number);

  EXPECT_EQ(e2e::region_is(run.screen, 0, 0, 639, 399, 0), "");
  ASSERT_GE(run.log.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(run.log.end() - 2, run.log.end()),
            (std::vector<std::string>{"numlock off", "closegraph"}));
  if (end.unsaved) {
    EXPECT_EQ(run.status, 7);
    EXPECT_EQ(run.error_text, load_refused(kMissing) + kept_line(dir.file(kMissing + ".recovered")));
    EXPECT_EQ(dir.read(kMissing + ".recovered"), round_with_road());
  } else {
    EXPECT_EQ(run.status, 0);
    const bool loaded = end.keys.find(kLoadMissing) != std::string::npos;
    EXPECT_EQ(run.error_text, loaded ? load_refused(kMissing) : "");
    EXPECT_EQ(recovery_files(dir.path()), std::vector<std::string>{});
  }
}

std::vector<EndSignal> end_signals() {
  const std::vector<std::pair<const char*, int>> signals{
      {"Term", SIGTERM}, {"HangUp", SIGHUP}, {"Interrupt", SIGINT}, {"Quit", SIGQUIT}};
  std::vector<EndSignal> cases;
  for (const auto& [name, number] : signals) {
    cases.push_back({name, number, kPlaceRoad + kLoadMissing, true});
    cases.push_back({name, number, "", false});
    // Saved, then the same load: nothing is unsaved any more.
    cases.push_back({name, number, kPlaceRoad + round_keys::save() + kLoadMissing, false});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Headless, EndSignals, testing::ValuesIn(end_signals()),
    [](const testing::TestParamInfo<EndSignal>& info) {
      const EndSignal& end = info.param;
      const char* state = end.unsaved ? "Unsaved" : (end.keys.empty() ? "AtStart" : "Saved");
      return std::string(end.name) + state;
    });

// The round as the program holds it at the signal: a road placed, and a
// FIRE whose energy is typed and whose time is still asked, which the item
// editor puts in the round only once every answer is in.
TEST(RecoveryFile, HoldsTheRoundAsItIsWhileAQuestionWaits) {
  e2e::WorkDir dir;
  e2e::LiveRun live(dir);
  ASSERT_TRUE(live.wait_for_log("numlock on"));
  // A load of a missing name first, for the beep that marks the moment.
  live.send(kPlaceRoad + kLoadMissing + "x" + round_keys::kBack + "2\r2\r" +
            round_keys::arrows_right(11) + "0" + "29\r");
  ASSERT_TRUE(live.wait_for_log("nosound"));
  live.signal(SIGTERM);
  const e2e::Run run = live.finish();
  EXPECT_EQ(run.status, 7) << run.error_text;
  EXPECT_EQ(dir.read(kMissing + ".recovered"), round_with_road());
  // The screen was in the item editor: the quit's black screen replaced it.
  EXPECT_EQ(e2e::region_is(run.screen, 0, 0, 639, 399, 0), "");
}

// The restore the guide and the man page give: the recovery file opened by
// name, and saved under the round's own name (Backspace over ".recovered"),
// replacing the older round there.
TEST(RecoveryFile, RestoresAsTheGuideSays) {
  e2e::WorkDir dir;
  ASSERT_EQ(signalled_run(dir, kPlaceRoad + kLoadMissing, SIGTERM).status, 7);
  const Bytes older = round_keys::round_with({{round_keys::cell_offset(3, 3), 8}});
  dir.write(kMissing, older);
  const std::string over_the_ending(std::string(".recovered").size(), e2e::kBackspace);
  const std::string keys = round_keys::kFileMenu + round_keys::kSave + over_the_ending + "\r" + "1\r" +
                           round_keys::kBack + e2e::quit_keys();
  const e2e::Run run = e2e::run_editor_with(dir, {kMissing + ".recovered"}, keys);
  EXPECT_EQ(run.status, 0) << run.error_text;
  EXPECT_EQ(dir.read(kMissing), round_with_road());
  EXPECT_EQ(dir.read(kMissing + ".recovered"), round_with_road());
}

// A recovery never replaces a file: the next free number is taken.
TEST(RecoveryFile, NeverReplacesAnEarlierOne) {
  e2e::WorkDir dir;
  const Bytes first = round_keys::random_round(1);
  const Bytes second = round_keys::random_round(2);
  dir.write(kMissing + ".recovered", first);
  dir.write(kMissing + ".recovered.2", second);
  const e2e::Run run = signalled_run(dir, kPlaceRoad + kLoadMissing, SIGTERM);
  EXPECT_EQ(run.status, 7);
  EXPECT_EQ(run.error_text, load_refused(kMissing) + kept_line(dir.file(kMissing + ".recovered.3")));
  EXPECT_EQ(dir.read(kMissing + ".recovered"), first);
  EXPECT_EQ(dir.read(kMissing + ".recovered.2"), second);
  EXPECT_EQ(dir.read(kMissing + ".recovered.3"), round_with_road());
}

struct Fallback {
  const char* name;
  std::map<std::string, std::string> env;  // "@x" is x below the scratch folder
  std::string folder;                      // where the copy lands, or "" for nowhere
};

class RecoveryFallback : public testing::TestWithParam<Fallback> {};

// When the working folder takes no new file (here it was removed while the
// program ran), the copy goes to the user's state folder, made if need be;
// when no folder takes it the status and one line say the round is lost.
TEST_P(RecoveryFallback, GoesToTheStateFolderWhenTheWorkingFolderFails) {
  const Fallback& fallback = GetParam();
  const e2e::WorkDir scratch(e2e::WorkDir::Pictures::kNone);
  std::map<std::string, std::string> env;
  for (const auto& [name, value] : fallback.env) {
    env[name] = value.starts_with("@") ? (scratch.path() / value.substr(1)).string() : value;
  }
  const e2e::WorkDir dir;
  const e2e::Run run = signalled_run(dir, kPlaceRoad + kLoadMissing, SIGTERM, env,
                                     [&dir] { fs::remove_all(dir.path()); });
  if (fallback.folder.empty()) {
    EXPECT_EQ(run.status, 8);
    EXPECT_TRUE(run.error_text.starts_with(load_refused(kMissing) +
                                           "roundedit: the unsaved round could not be kept ("))
        << run.error_text;
    EXPECT_EQ(std::count(run.error_text.begin(), run.error_text.end(), '\n'), 2);
    return;
  }
  const fs::path copy = scratch.path() / fallback.folder / (kMissing + ".recovered");
  EXPECT_EQ(run.status, 7);
  EXPECT_EQ(run.error_text, load_refused(kMissing) + kept_line(copy));
  EXPECT_EQ(scratch.read((fs::path(fallback.folder) / (kMissing + ".recovered")).string()),
            round_with_road());
}

INSTANTIATE_TEST_SUITE_P(
    Headless, RecoveryFallback,
    testing::Values(
        Fallback{"XdgStateHome", {{"XDG_STATE_HOME", "@state"}, {"HOME", "@home"}},
                 "state/roundedit"},
        Fallback{"HomeWithoutXdgStateHome", {{"XDG_STATE_HOME", ""}, {"HOME", "@home"}},
                 "home/.local/state/roundedit"},
        // A relative XDG_STATE_HOME counts as not set.
        Fallback{"RelativeXdgStateHome", {{"XDG_STATE_HOME", "./state"}, {"HOME", "@home"}},
                 "home/.local/state/roundedit"},
        Fallback{"Nowhere", {{"XDG_STATE_HOME", "/dev/null/state"}, {"HOME", "/dev/null"}}, ""}),
    [](const testing::TestParamInfo<Fallback>& info) { return std::string(info.param.name); });

// A name holding a newline or another control character cannot split the
// one line that names the copy, nor fake a second one.
TEST(RecoveryFile, LineQuotesANameThatHoldsControlCharacters) {
  e2e::WorkDir dir;
  const std::string name = "a\nroundedit: fake\t\"line\"";
  e2e::LiveRun live(dir, {}, {name});
  ASSERT_TRUE(live.wait_for_log("numlock on"));
  // The load of the name offered, the start round that is not there yet:
  // its beep marks the moment, and the current name stays.
  live.send(kPlaceRoad + round_keys::kFileMenu + round_keys::kLoad + round_keys::name_field());
  ASSERT_TRUE(live.wait_for_log("nosound"));
  live.signal(SIGTERM);
  const e2e::Run run = live.finish();
  EXPECT_EQ(run.status, 7);
  EXPECT_EQ(run.error_text, load_refused(name) + "roundedit: the unsaved round is kept in \"" + dir.path().string() +
                                "/a\\nroundedit: fake\\t\\\"line\\\".recovered\"\n");
  EXPECT_EQ(dir.read(name + ".recovered"), round_with_road());
}

// Runs `body` in `folder` with XDG_STATE_HOME set to `state`, putting
// both back after.
void in_folder_with_state(const fs::path& folder, const fs::path& state, const std::function<void()>& body) {
  const fs::path before = fs::current_path();
  const char* old_state = std::getenv("XDG_STATE_HOME");
  const std::optional<std::string> kept_state = old_state ? std::optional<std::string>(old_state) : std::nullopt;
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  fs::current_path(folder);
  body();
  fs::current_path(before);
  if (kept_state) ::setenv("XDG_STATE_HOME", kept_state->c_str(), 1);
  else ::unsetenv("XDG_STATE_HOME");
}

// The numbers go up to 999 in the working folder; past them the copy goes
// to the state folder.
TEST(RecoveryFile, TakesNumbersUpTo999ThenTheStateFolder) {
  const e2e::WorkDir dir(e2e::WorkDir::Pictures::kNone);
  const e2e::WorkDir state(e2e::WorkDir::Pictures::kNone);
  const Bytes bytes = round_keys::random_round(4);
  dir.write("round.1.recovered", {});
  for (int n = 2; n <= 998; ++n) dir.write("round.1.recovered." + std::to_string(n), {});
  in_folder_with_state(dir.path(), state.path(), [&] {
    const platform::RecoveryCopy last = platform::keep_recovery_copy(bytes, "round.1");
    EXPECT_TRUE(last.kept) << last.failure;
    EXPECT_EQ(last.path, (dir.path() / "round.1.recovered.999").string());
    const platform::RecoveryCopy past = platform::keep_recovery_copy(bytes, "round.1");
    EXPECT_TRUE(past.kept) << past.failure;
    EXPECT_EQ(past.path, (state.path() / "roundedit" / "round.1.recovered").string());
  });
  EXPECT_EQ(dir.read("round.1.recovered.999"), bytes);
  EXPECT_FALSE(fs::exists(dir.file("round.1.recovered.1000")));
}

// A working folder on a full disk takes the name but not the bytes: the
// partial copy is removed again, and the whole one goes to the state
// folder.
TEST(RecoveryFile, FullWorkingFolderLeavesNoPartialCopy) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small disk";
  const e2e::WorkDir dir(e2e::WorkDir::Pictures::kNone);
  const e2e::WorkDir state(e2e::WorkDir::Pictures::kNone);
  const e2e::SmallDisk disk(dir.file("disk"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  disk.fill();
  const Bytes bytes = round_keys::random_round(5);
  in_folder_with_state(dir.file("disk"), state.path(), [&] {
    const platform::RecoveryCopy copy = platform::keep_recovery_copy(bytes, "round.1");
    EXPECT_TRUE(copy.kept) << copy.failure;
    EXPECT_EQ(copy.path, (state.path() / "roundedit" / "round.1.recovered").string());
  });
  EXPECT_FALSE(fs::exists(dir.file("disk/round.1.recovered")));
  EXPECT_EQ(state.read("roundedit/round.1.recovered"), bytes);
}

// The copy is named after the last part of the current name, whatever
// folder that name is in.
TEST(RecoveryFile, IsNamedAfterTheLastPartOfTheName) {
  const e2e::WorkDir dir(e2e::WorkDir::Pictures::kNone);
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  const Bytes bytes = round_keys::random_round(3);
  const std::vector<std::pair<std::string, std::string>> names{
      {"round.1", "round.1.recovered"},
      {"rounds/a.rnd", "a.rnd.recovered"},
      {"/no/such/folder/b", "b.recovered"},
      {"folder/", "round.recovered"}};
  for (const auto& [name, copy_name] : names) {
    const platform::RecoveryCopy copy = platform::keep_recovery_copy(bytes, name);
    EXPECT_TRUE(copy.kept) << name << ": " << copy.failure;
    EXPECT_EQ(copy.path, (dir.path() / copy_name).string()) << name;
    EXPECT_EQ(dir.read(copy_name), bytes) << name;
  }
  fs::current_path(before);
}

}  // namespace
