// The Windows build against the Linux build, key for key: the same exit
// status, messages, log, screen and files for every golden screen and every
// kind of save. It runs where
// ROUNDEDIT_WINDOWS_RUNNER names the command that runs the Windows editor in
// place of the Linux one (scripts/windows.sh sets it: the .exe under wine).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "support/golden_cases.h"
#include "support/harness.h"
#include "support/round_keys.h"

namespace {

namespace fs = std::filesystem;
using round_keys::PrintTo;

const char* windows_runner() { return std::getenv("ROUNDEDIT_WINDOWS_RUNNER"); }

// Everything a run leaves in its folder but the picture files: each file's
// bytes, a folder as "<folder>".
std::map<std::string, e2e::Bytes> files_left(const e2e::WorkDir& dir) {
  std::map<std::string, e2e::Bytes> files;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name == "title" || name == "back.fnt" || name == "item.fnt") continue;
    if (entry.is_directory()) {
      files[name] = {'<', 'f', 'o', 'l', 'd', 'e', 'r', '>'};
    } else {
      files[name] = dir.read(name);
    }
  }
  return files;
}

struct Outcome {
  e2e::Run run;
  std::map<std::string, e2e::Bytes> files;
  bool round_replaced = false;  // round.1 is another file than before the run
};

// The inode of round.1, 0 when there is none.
ino_t round_inode(const e2e::WorkDir& dir) {
  struct stat st {};
  return ::stat(dir.file("round.1").c_str(), &st) == 0 ? st.st_ino : 0;
}

// The folder's own name as each build writes it in a message.
std::string with_folder_named(std::string text, const e2e::WorkDir& dir, bool on_windows) {
  std::string folder = dir.path().string();
  std::string windows_folder = "Z:" + folder;
  for (char& c : windows_folder) c = c == '/' ? '\\' : c;
  const std::string& named = on_windows ? windows_folder : folder;
  for (std::size_t at; (at = text.find(named)) != std::string::npos;) text.replace(at, named.size(), "FOLDER");
  return text;
}

void expect_same(const Outcome& linux_run, const Outcome& windows_run) {
  EXPECT_EQ(windows_run.run.status, linux_run.run.status);
  EXPECT_EQ(windows_run.run.output_text, linux_run.run.output_text);
  EXPECT_EQ(windows_run.run.error_text, linux_run.run.error_text);
  EXPECT_EQ(windows_run.run.log, linux_run.run.log);
  EXPECT_EQ(e2e::same_region(windows_run.run.screen, linux_run.run.screen, 0, 0, 639, 399), "");
  EXPECT_EQ(windows_run.files, linux_run.files);
  EXPECT_EQ(windows_run.round_replaced, linux_run.round_replaced) << "a save replaced the round on one only";
}

struct Case {
  std::string name;
  std::string keys;
  std::function<void(const e2e::WorkDir&)> setup;
  std::map<std::string, std::string> env;
  const char* golden = nullptr;  // the golden screen it ends on
};

Outcome run_case(const Case& c, bool on_windows) {
  e2e::WorkDir dir(e2e::WorkDir::Pictures::kBundled);
  if (c.setup) c.setup(dir);
  std::map<std::string, std::string> env = c.env;
  if (on_windows) env["ROUNDEDIT_TEST_WRAPPER"] = windows_runner();
  const ino_t before = round_inode(dir);
  Outcome outcome{e2e::run_editor(dir, c.keys, env), files_left(dir)};
  outcome.round_replaced = before != 0 && round_inode(dir) != before;
  outcome.run.error_text = with_folder_named(outcome.run.error_text, dir, on_windows);
  return outcome;
}

class WindowsParity : public testing::TestWithParam<Case> {};

TEST_P(WindowsParity, TheWindowsEditorDoesWhatTheLinuxOneDoes) {
  if (!windows_runner()) GTEST_SKIP() << "no Windows editor to run (ROUNDEDIT_WINDOWS_RUNNER)";
  const Outcome linux_run = run_case(GetParam(), false);
  const Outcome windows_run = run_case(GetParam(), true);
  expect_same(linux_run, windows_run);
  if (GetParam().golden) {
    EXPECT_EQ(e2e::matches_golden(windows_run.run.screen, GetParam().golden), "");
  }
}

// The round edits of the golden screens, then back to the main menu.
const std::string kEdited = golden::kRoundEdits + e2e::kEnter + golden::enter("0");
const e2e::Bytes kOldRound = round_keys::random_round(31);

void old_round(const e2e::WorkDir& dir) { dir.write("round.1", kOldRound); }

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const golden::Screen& screen : golden::screens()) {
    all.push_back({screen.name, screen.keys, nullptr, {}, screen.name});
  }
  const std::string replace = kEdited + round_keys::save("round.1", "1");
  all.push_back({"save_new", kEdited + round_keys::save("round.1"), nullptr, {}});
  all.push_back({"save_replace", replace, old_round, {}});
  all.push_back({"save_read_only", replace,
                 [](const e2e::WorkDir& dir) {
                   old_round(dir);
                   ::chmod(dir.file("round.1").c_str(), 0444);
                 },
                 {}});
  for (const char* fault : {"write:1", "sync", "rename"}) {
    const std::string step(fault);
    all.push_back({"save_fault_" + step.substr(0, step.find(':')), replace, old_round,
                   {{"ROUNDEDIT_FILE_FAULT", fault}}});
  }
  all.push_back({"save_folder_in_the_way", kEdited + round_keys::save("round.1"),
                 [](const e2e::WorkDir& dir) { fs::create_directory(dir.file("round.1")); },
                 {}});
  // Ctrl+Z (26), which a text-mode standard input would take for its end,
  // and Ctrl+Y (25): undone twice, redone once.
  all.push_back({"undo_and_redo", golden::kRoundEdits + "\x1a\x1a\x19", nullptr, {}});
  all.push_back({"load", round_keys::load("round.1") + golden::enter("2") + golden::enter("1"), old_round, {}});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowsParity, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
