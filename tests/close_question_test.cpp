// The close question, in-process on a backend that answers its dialogs from
// a script: what each answer does to the round file and to the program's
// end, and the dialogs' words. tests/close_dialog.sh runs the same in the
// real window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "round/round_changes.h"
#include "round/round_file.h"
#include "round/save_load.h"
#include "shell/unsaved_changes.h"
#include "support/harness.h"
#include "support/round_keys.h"

namespace {

namespace fs = std::filesystem;
using e2e::Bytes;
using round_keys::PrintTo;

struct SeenDialog {
  std::string title;
  std::string text;
  std::vector<std::string> buttons;
  bool operator==(const SeenDialog&) const = default;
};

class ScriptedDialogs final : public platform::HeadlessBackend {
 public:
  ScriptedDialogs(std::deque<platform::DialogAnswer> answers, std::vector<SeenDialog>& seen)
      : HeadlessBackend(std::span<const std::uint8_t>{}), answers_(std::move(answers)), seen_(seen) {}

  platform::DialogAnswer ask(const platform::Dialog& dialog) override {
    SeenDialog shown{std::string(dialog.title), std::string(dialog.text), {}};
    for (const auto& button : dialog.buttons) shown.buttons.emplace_back(button.label);
    seen_.push_back(shown);
    if (answers_.empty()) return std::nullopt;
    const platform::DialogAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

 private:
  std::deque<platform::DialogAnswer> answers_;
  std::vector<SeenDialog>& seen_;
};

const SeenDialog kCloseDialog{
    "Unsaved changes",
    "The round has changes that are not saved.\n\nSave them to \"round.1\" before quitting?",
    {"Save", "Quit without saving", "Cancel"}};

SeenDialog not_saved(const std::string& why) {
  return {"Not saved",
          "The round was not saved: \"round.1\" " + why +
              ".\n\nThe editor goes on with the round as it is; save it under another name from "
              "the file menu.",
          {"OK"}};
}

enum class Disk { kFree, kFolderUnderName, kWriteFault };

struct CloseCase {
  const char* name;
  bool unsaved;
  std::deque<platform::DialogAnswer> answers;
  Disk disk;
  bool ends;                       // what ConfirmClose answers
  std::vector<SeenDialog> dialogs;  // in order
  bool saved;                      // round.1 holds the round afterwards
};

class CloseQuestion : public testing::TestWithParam<CloseCase> {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    fs::current_path(dir_.path());
  }
  void TearDown() override {
    fs::current_path(before_);
    ::unsetenv("ROUNDEDIT_FILE_FAULT");
    platform::install_file_system(platform::make_host_file_system());
    platform::finish();
  }

  e2e::WorkDir dir_{e2e::WorkDir::Pictures::kNone};
  fs::path before_;
};

TEST_P(CloseQuestion, DoesWhatTheAnswerSays) {
  const CloseCase& c = GetParam();
  std::vector<SeenDialog> seen;
  platform::install(std::make_unique<ScriptedDialogs>(c.answers, seen));
  if (c.disk == Disk::kFolderUnderName) fs::create_directory(dir_.file("round.1"));
  if (c.disk == Disk::kWriteFault) ::setenv("ROUNDEDIT_FILE_FAULT", "write:1", 1);
  platform::install_file_system(platform::make_host_file_system());
  rounds::ResetFileName();
  rounds::ClearRound();
  rounds::MarkRoundStored();
  if (c.unsaved) rounds::rounddata[2][5].back = 8;
  const auto bytes = rounds::RoundBytes(rounds::rounddata);
  const Bytes round(bytes.begin(), bytes.end());

  EXPECT_EQ(shell::ConfirmClose(), c.ends);
  ASSERT_EQ(seen.size(), c.dialogs.size());
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], c.dialogs[i]) << "dialog " << i;
  if (c.saved) {
    EXPECT_EQ(dir_.read("round.1"), round);
    EXPECT_FALSE(rounds::HasUnsavedChanges());
  } else {
    EXPECT_FALSE(fs::is_regular_file(dir_.file("round.1")));
    EXPECT_EQ(rounds::HasUnsavedChanges(), c.unsaved);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CloseQuestion,
    testing::Values(
        CloseCase{"NothingUnsaved", false, {}, Disk::kFree, true, {}, false},
        CloseCase{"Save", true, {0}, Disk::kFree, true, {kCloseDialog}, true},
        CloseCase{"QuitWithoutSaving", true, {1}, Disk::kFree, true, {kCloseDialog}, false},
        CloseCase{"Cancel", true, {2}, Disk::kFree, false, {kCloseDialog}, false},
        // Closed without an answer, or no dialog to be had: nothing is lost.
        CloseCase{"NoAnswer", true, {std::nullopt}, Disk::kFree, false, {kCloseDialog}, false},
        CloseCase{"SaveOntoAFolder",
                  true,
                  {0, 0},
                  Disk::kFolderUnderName,
                  false,
                  {kCloseDialog, not_saved("cannot be opened for writing")},
                  false},
        CloseCase{"SaveThatFailsToWrite",
                  true,
                  {0, 0},
                  Disk::kWriteFault,
                  false,
                  {kCloseDialog, not_saved("could not be written; it keeps what it held before")},
                  false}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
