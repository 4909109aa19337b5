// The line on standard error beside the screen's "Open error!" and "Write
// error!", naming the file and the system's reason, and the line that tells
// of a loaded file that is not a round's length. The screen stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/round_keys.h"

namespace {

namespace fs = std::filesystem;
using e2e::Bytes;

// An editor run that uses up its scripted keys prints this line last, so the tests that check
// error text add it to what they expect.
const std::string kEnded = "roundedit: key script ended\n";

// One editor run: what lies in the folder beforehand, the keys typed, extra environment, and what
// standard error must hold.
struct MessageCase {
  const char* name;
  // May be null, which leaves the folder empty; the test checks before calling it.
  std::function<void(const e2e::WorkDir&)> prepare;
  std::string keys;
  std::map<std::string, std::string> env;
  // Empty when the run should print nothing of its own, as for a file of exactly 931 bytes.
  std::string error_text;  // before the key script's end
};

// The flag adds the answer to the editor's question about an existing file. The Folder save leaves
// it out although the name is taken: its message is expected without any answer typed.
std::string saving(const std::string& name, bool exists = false) {
  return round_keys::kFileMenu + round_keys::kSave + round_keys::name_field(name) + (exists ? "1\r" : "");
}
std::string loading(const std::string& name) {
  return round_keys::kFileMenu + round_keys::kLoad + round_keys::name_field(name);
}

// The file has a round's full length, so only its mode stands in the way. Mode bits do not hold
// root back, so this case needs an ordinary user.
void read_only_round(const e2e::WorkDir& dir) {
  dir.write("x.1", Bytes(931, 0));
  ::chmod(dir.file("x.1").c_str(), 0444);
}

class FileMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(FileMessages, OneLineWithTheFileAndTheReason) {
  const MessageCase& c = GetParam();
  // Each case gets its own folder, which is why nearly all of them can use the same name, x.1.
  const e2e::WorkDir dir;
  if (c.prepare) c.prepare(dir);
  const e2e::Run run = e2e::run_editor(dir, c.keys, c.env);
  // A failed save or load does not end the editor: it goes on to the end of the keys, and that
  // gives status 3.
  EXPECT_EQ(run.status, 3);
  // The whole text is compared, so a second message or a repeated one fails as surely as a missing
  // one.
  EXPECT_EQ(run.error_text, c.error_text + kEnded);
}

// The first four cases fail because of what is or is not on disk, the last two through the fault
// variable on an otherwise good save. A failed write and a failed rename must read the same to the
// user.
INSTANTIATE_TEST_SUITE_P(
    Saves, FileMessages,
    testing::Values(
        MessageCase{"ReadOnlyRound", read_only_round, saving("x.1", true), {},
                    "roundedit: cannot open \"x.1\": Permission denied\n"},
        MessageCase{"Folder", [](const e2e::WorkDir& dir) { fs::create_directory(dir.file("x.1")); },
                    saving("x.1"), {}, "roundedit: cannot open \"x.1\": Is a directory\n"},
        MessageCase{"Fifo", [](const e2e::WorkDir& dir) { ::mkfifo(dir.file("x.1").c_str(), 0666); },
                    saving("x.1", true), {}, "roundedit: cannot open \"x.1\": it is not a regular file\n"},
        MessageCase{"NoSuchFolder", nullptr, saving("none/x.1"), {},
                    "roundedit: cannot open \"none/x.1\": No such file or directory\n"},
        MessageCase{"FailingWrite", nullptr, saving("x.1"), {{"ROUNDEDIT_FILE_FAULT", "write:3"}},
                    "roundedit: cannot write \"x.1\": Input/output error\n"},
        MessageCase{"FailingRename", nullptr, saving("x.1"), {{"ROUNDEDIT_FILE_FAULT", "rename"}},
                    "roundedit: cannot write \"x.1\": Input/output error\n"}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// The cases whose file loads add kBack to the keys; the failing ones do not. A round is 133 cells
// of 7 bytes, 931 in all, so the 500-byte file fills 71 cells and 3 bytes of the next.
INSTANTIATE_TEST_SUITE_P(
    Loads, FileMessages,
    testing::Values(
        MessageCase{"Missing", nullptr, loading("x.1"), {},
                    "roundedit: cannot load \"x.1\": No such file or directory\n"},
        MessageCase{"Folder", [](const e2e::WorkDir& dir) { fs::create_directory(dir.file("x.1")); },
                    loading("x.1"), {}, "roundedit: cannot load \"x.1\": Is a directory\n"},
        MessageCase{"Fifo", [](const e2e::WorkDir& dir) { ::mkfifo(dir.file("x.1").c_str(), 0666); },
                    loading("x.1"), {}, "roundedit: cannot load \"x.1\": it is not a regular file\n"},
        MessageCase{"FailingRead", [](const e2e::WorkDir& dir) { dir.write("x.1", Bytes(931, 1)); },
                    loading("x.1"), {{"ROUNDEDIT_FILE_FAULT", "read:2"}},
                    "roundedit: cannot load \"x.1\": Input/output error\n"},
        MessageCase{"Longer", [](const e2e::WorkDir& dir) { dir.write("j.json", Bytes(2345, '{')); },
                    loading("j.json") + round_keys::kBack, {},
                    "roundedit: \"j.json\" is 2345 bytes, not a round's 931: only its first 931 were read\n"},
        MessageCase{"Shorter", [](const e2e::WorkDir& dir) { dir.write("x.1", Bytes(500, 1)); },
                    loading("x.1") + round_keys::kBack, {},
                    "roundedit: \"x.1\" is 500 bytes, not a round's 931: the cells it does not reach kept "
                    "what they held\n"},
        MessageCase{"ARoundsLength", [](const e2e::WorkDir& dir) { dir.write("x.1", Bytes(931, 1)); },
                    loading("x.1") + round_keys::kBack, {}, ""}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// The same lines for the start round of the command line; a name that is not
// there yet starts the empty round without one.
TEST(FileMessages, StartRoundOfAnotherLengthAndANewName) {
  const e2e::WorkDir dir;
  // 69 bytes more than a round, so the line about the unread rest is due.
  dir.write("j.json", Bytes(1000, '['));
  // With no keys the script ends at once, yet the message about the start round must still come
  // before the ending line.
  EXPECT_EQ(e2e::run_editor_with(dir, {"j.json"}, "").error_text,
            "roundedit: \"j.json\" is 1000 bytes, not a round's 931: only its first 931 were read\n" + kEnded);
  // The same absence that is an error when loading from the menu is normal here, so only the
  // ending line is left.
  EXPECT_EQ(e2e::run_editor_with(dir, {"new.1"}, "").error_text, kEnded);
}

// The screen of a failed save is the one it always was.
TEST(FileMessages, TheScreenIsUnchanged) {
  const e2e::WorkDir with_line;
  const e2e::Run failed = e2e::run_editor(with_line, saving("none/x.1"));
  // An empty result from text_at counts as a match, so this passes when the old error text stands
  // at that place.
  EXPECT_EQ(e2e::text_at(failed.screen, 8, 216, round_keys::kOpenError), "");
}

}  // namespace
