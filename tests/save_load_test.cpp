// Saving and loading: the name carried from one command to the next, and
// the mended faults (a save never destroys a good file, never replaces one
// without the question, and a broken read leaves the round alone).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/services.h"
#include "round/save_load.h"
#include "support/harness.h"
#include "support/round_keys.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;
using round_keys::PrintTo;
using round_keys::kFileMenu;
using round_keys::kQuestion;
using round_keys::kOpenError;
using round_keys::kWriteError;
using round_keys::kLoad;
using round_keys::kSave;
using round_keys::name_field;


// ---------------------------------------------------------------------------
// The default name: the file-name field offers the last accepted name.

struct NameCase {
  // Becomes the last part of the test's name through the lambda at the end of the instantiation,
  // so it must be unique there and hold nothing but letters, digits and underscores.
  const char* name;
  void (*prepare)(const e2e::WorkDir&);
  std::string commands;  // in the file menu, before the prompt looked at
  std::string offered;
};

void no_files(const e2e::WorkDir&) {}
// Gives the cases one round to load, one existing file whose replacement can be refused, and a
// folder, which cannot be opened as a file and so makes a save fail.
void some_files(const e2e::WorkDir& dir) {
  dir.write("b.rnd", round_keys::random_round(1));
  dir.write("c.rnd", round_keys::random_round(2));
  fs::create_directory(dir.file("sub"));
}

class DefaultName : public testing::TestWithParam<NameCase> {};

// The keys end at the prompt, so the editor stops there with status 3 and the screen shows the
// field as it was offered. Both prompts are tried because saving and loading share one remembered
// name.
TEST_P(DefaultName, PromptOffersTheLastAcceptedName) {
  for (const std::string& prompt : {kSave, kLoad}) {
    // A new folder for each prompt: a file saved in the first pass would otherwise bring up the
    // replace question in the second and shift the meaning of the keys that follow.
    e2e::WorkDir dir;
    GetParam().prepare(dir);
    const e2e::Run run = e2e::run_editor(dir, kFileMenu + GetParam().commands + prompt);
    ASSERT_EQ(run.status, 3) << run.error_text;
    const std::string& offered = GetParam().offered;
    EXPECT_EQ(e2e::text_at(run.screen, 152, 208, offered), "");
    EXPECT_EQ(round_keys::cursor_at(run.screen, 152, 208, static_cast<int>(offered.size())), "");
    // Characters are 8 pixels wide and the field starts at x = 152. For "round.1" the text fills
    // 152 to 207, the cursor cell 208 to 215, and everything from 216 on must be black, so no rest
    // of a longer name may remain.
    const int after_cursor = 152 + 8 * static_cast<int>(offered.size()) + 8;
    EXPECT_EQ(e2e::region_is(run.screen, after_cursor, 208, 636, 215, 0), "");
  }
}

// A name counts as accepted once it is entered, even if the replacement is then refused with 0 or
// the command fails; the "x" after a failure is the key that closes the message. Esc drops the
// edit: "a.rnd" changed to "a.rqq" is offered as "a.rnd" again. Of the 26 letters typed in the
// last case, the field keeps those up to "t", the twentieth.
INSTANTIATE_TEST_SUITE_P(
    SaveLoad, DefaultName,
    testing::Values(
        NameCase{"FirstCommandOffersRoundOne", no_files, "", "round.1"},
        NameCase{"AfterASave", no_files, kSave + name_field("a.rnd"), "a.rnd"},
        NameCase{"AfterALoad", some_files, kLoad + name_field("b.rnd"), "b.rnd"},
        NameCase{"AfterARefusedReplace", some_files, kSave + name_field("c.rnd") + "0\r", "c.rnd"},
        NameCase{"AfterAFailedLoad", no_files, kLoad + name_field("missing") + "x", "missing"},
        NameCase{"AfterAFailedSave", some_files, kSave + name_field("sub") + "x", "sub"},
        NameCase{"EscKeepsRoundOne", no_files,
                 kSave + std::string(20, e2e::kBackspace) + "zzz" + std::string(1, e2e::kEsc),
                 "round.1"},
        NameCase{"EscKeepsTheLastName", no_files,
                 kSave + name_field("a.rnd") + kLoad + "\b\bqq" + std::string(1, e2e::kEsc),
                 "a.rnd"},
        NameCase{"AtMostTwentyCharacters", no_files,
                 kSave + name_field("abcdefghijklmnopqrstuvwxyz"), "abcdefghijklmnopqrst"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveLoad, LongNameIsSavedUnderItsFirstTwentyCharacters) {
  e2e::WorkDir dir;
  const e2e::Run run = e2e::run_editor(
      dir, round_keys::save("abcdefghijklmnopqrstuvwxyz") + e2e::quit_keys());
  ASSERT_EQ(run.status, 0) << run.error_text;
  // Nothing was loaded or placed before the save, so the file is an empty round: 931 zero bytes.
  EXPECT_EQ(dir.read("abcdefghijklmnopqrst"), e2e::Bytes(931, 0));
}

// ---------------------------------------------------------------------------
// A save that cannot be completed leaves the old file as it was.

std::set<std::string> entries(const fs::path& folder) {
  // Lists one level, subfolders and dot files included. A set makes the comparison independent of
  // the order in which the folder is read, and a leftover temporary file shows up as an extra
  // name.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// These names are in the work folder besides the rounds a test writes, so exact comparisons of
// that folder have to include them.
const std::set<std::string> kPictures{"title", "back.fnt", "item.fnt"};

std::set<std::string> pictures_and(std::initializer_list<std::string> names) {
  std::set<std::string> all = kPictures;
  all.insert(names);
  return all;
}

// The round in memory comes from `new.rnd`; `target` is then saved.
struct Saving {
  e2e::WorkDir dir;
  // The two rounds are made from different numbers so that a file's bytes tell which one it holds:
  // `good` is the old content on disk, `fresh` is what the editor has in memory when it saves.
  const e2e::Bytes fresh = round_keys::random_round(20);
  const e2e::Bytes good = round_keys::random_round(21);

  Saving() { dir.write("new.rnd", fresh); }
  std::string loaded() const { return kFileMenu + kLoad + name_field("new.rnd"); }
  // Pass an empty `answer` when `target` does not exist yet. No question comes up then, and an
  // extra answer would be taken as the key that closes a failure message. For an existing file,
  // "1" agrees to the replacement.
  std::string save_keys(const std::string& target, const std::string& answer) const {
    std::string keys = loaded() + kSave + name_field(target);
    if (!answer.empty()) keys += answer + "\r";
    return keys;
  }
  // The run stops where the save waits for a key after its message.
  e2e::Run save(const std::string& target, const std::string& answer,
                const std::map<std::string, std::string>& env = {}) const {
    return e2e::run_editor(dir, save_keys(target, answer), env);
  }
};

// The window after a failed save: the message on line `y` and nothing below.
void expect_message(const e2e::Run& run, const std::string& message, int y) {
  // Status 3 means the keys ran out while the editor was still waiting, so the message is still on
  // the screen. It stands at y = 216 when it is the first line after the name, and at 224 when the
  // replace question already took 216.
  EXPECT_EQ(run.status, 3) << run.error_text;
  EXPECT_EQ(round_keys::window_text_at(run.screen, 8, y, message), "");
  if (y == 216) {
    // The window's inside ends at row 227, so just four rows are left to check below a message at
    // 216. For one at 224 there is nothing below.
    EXPECT_EQ(e2e::region_is(run.screen, 4, 224, 636, 227, 0), "");
  }
}

struct WriteFault {
  const char* name;
  std::string fault;
};

class SaveWriteFault : public testing::TestWithParam<WriteFault> {};

// The first beep belongs to the question and the second to the error. Comparing the whole folder
// as well as the old file proves that no half-written temporary file stays behind.
TEST_P(SaveWriteFault, OldFileStaysAndTheUserIsTold) {
  Saving s;
  s.dir.write("round.1", s.good);
  const std::map<std::string, std::string> env{{"ROUNDEDIT_FILE_FAULT", GetParam().fault}};
  const e2e::Run run = s.save("round.1", "1", env);
  expect_message(run, kWriteError, 224);
  EXPECT_EQ(round_keys::sound_events(run.log), round_keys::beeps(2));
  EXPECT_EQ(s.dir.read("round.1"), s.good);
  EXPECT_EQ(entries(s.dir.path()), pictures_and({"new.rnd", "round.1"}));

  // One key closes the window and the file menu waits again.
  const e2e::Run closed = e2e::run_editor(s.dir, s.save_keys("round.1", "1") + "x", env);
  const e2e::Run before = e2e::run_editor(s.dir, s.loaded());
  EXPECT_EQ(e2e::same_region(closed.screen, before.screen, 0, 0, 639, 399), "");
}

// The faults cover the whole course of a save: the first, a middle and the last of the records,
// then the steps after all data is written. A failure as late as the rename must still leave the
// old file in place.
INSTANTIATE_TEST_SUITE_P(SaveLoad, SaveWriteFault,
                         testing::Values(WriteFault{"FirstRecord", "write:1"},
                                         WriteFault{"MiddleRecord", "write:70"},
                                         WriteFault{"LastRecord", "write:133"},
                                         WriteFault{"Flush", "flush"}, WriteFault{"Close", "close"},
                                         WriteFault{"Rename", "rename"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no old file there is no question, hence the empty answer, a single beep and the message on
// the upper line.
TEST(SaveLoad, WriteFaultOnANewNameLeavesNoFile) {
  Saving s;
  const e2e::Run run = s.save("round.1", "", {{"ROUNDEDIT_FILE_FAULT", "flush"}});
  expect_message(run, kWriteError, 216);
  EXPECT_EQ(round_keys::sound_events(run.log), round_keys::beeps(1));
  EXPECT_EQ(entries(s.dir.path()), pictures_and({"new.rnd"}));
}

// A real full disk: a small tmpfs that the test mounts (needs root).
class FullDisk : public testing::Test {
 protected:
  void SetUp() override {
    if (!small_disk_.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    // The old file has to be written before the disk is filled, as there is no room for it
    // afterwards.
    s_.dir.write("disk/round.1", s_.good);
    small_disk_.fill();
  }

  // The order of these members matters. The work folder must exist before the path in it is formed
  // and the disk is mounted there, and destruction in reverse order takes the disk away before the
  // folder.
  Saving s_;
  fs::path disk_ = s_.dir.file("disk");
  e2e::SmallDisk small_disk_{disk_};
};

TEST_F(FullDisk, ReplacingKeepsTheOldFile) {
  // The round to save is read from `new.rnd` in the work folder, outside the small disk, so the
  // full disk affects the save and not the load.
  const e2e::Run run = s_.save("disk/round.1", "1");
  expect_message(run, kWriteError, 224);
  EXPECT_EQ(round_keys::sound_events(run.log), round_keys::beeps(2));
  EXPECT_EQ(s_.dir.read("disk/round.1"), s_.good);
  EXPECT_EQ(entries(disk_), (std::set<std::string>{"round.1", "filler"}));
}

TEST_F(FullDisk, NewNameLeavesNoFile) {
  const e2e::Run run = s_.save("disk/other", "");
  expect_message(run, kWriteError, 216);
  EXPECT_EQ(entries(disk_), (std::set<std::string>{"round.1", "filler"}));
}

// ---------------------------------------------------------------------------
// What may not be written gives the open error; the file stays as it was.

TEST(SaveLoad, ReadOnlyFolderGivesTheOpenError) {
  Saving s;
  fs::create_directory(s.dir.file("ro"));
  ::chmod(s.dir.file("ro").c_str(), 0555);
  const e2e::Run run = s.save("ro/round.1", "");
  expect_message(run, kOpenError, 216);
  EXPECT_EQ(round_keys::sound_events(run.log), round_keys::beeps(1));
  EXPECT_TRUE(entries(s.dir.file("ro")).empty());
}

// The file itself may be written, but no new file can be made beside it: it
// is written in place, as the old program did.
TEST(SaveLoad, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
  Saving s;
  fs::create_directory(s.dir.file("ro"));
  // Written before the folder loses its write permission, since an ordinary user could not create
  // the file after that.
  s.dir.write("ro/round.1", s.good);
  ::chmod(s.dir.file("ro").c_str(), 0555);
  // After a successful save the file menu waits again without a message to close; "0\r" leaves it
  // before the quit keys. The single beep checked below is the question's, so no error was
  // reported.
  const e2e::Run run = e2e::run_editor(
      s.dir, s.save_keys("ro/round.1", "1") + "0\r" + e2e::quit_keys());
  ASSERT_EQ(run.status, 0) << run.error_text;
  EXPECT_EQ(round_keys::sound_events(run.log), round_keys::beeps(1));
  EXPECT_EQ(s.dir.read("ro/round.1"), s.fresh);
  EXPECT_EQ(entries(s.dir.file("ro")), (std::set<std::string>{"round.1"}));
}

// Protected even when the editor runs as root.
TEST(SaveLoad, FileWithoutOwnerWriteBitGivesTheOpenError) {
  // Renaming a new file over this one needs write permission on the folder alone, which is given
  // here. The refusal must therefore come from looking at the file's own mode, not from a failing
  // rename.
  Saving s;
  s.dir.write("round.1", s.good);
  ::chmod(s.dir.file("round.1").c_str(), 0444);
  const e2e::Run run = s.save("round.1", "1");
  expect_message(run, kOpenError, 224);
  EXPECT_EQ(round_keys::sound_events(run.log), round_keys::beeps(2));
  EXPECT_EQ(s.dir.read("round.1"), s.good);
  EXPECT_EQ(entries(s.dir.path()), pictures_and({"new.rnd", "round.1"}));
}

// A folder is not an existing file: no question, and the open fails.
TEST(SaveLoad, FolderUnderTheNameIsNoFileToSaveOrLoad) {
  Saving s;
  fs::create_directory(s.dir.file("sub"));
  const e2e::Run saved = s.save("sub", "");
  expect_message(saved, kOpenError, 216);
  EXPECT_EQ(round_keys::sound_events(saved.log), round_keys::beeps(1));
  EXPECT_TRUE(fs::is_directory(s.dir.file("sub")));

  // On Linux a folder can be opened for reading and fails at the first read, so a load must report
  // the open error in that case too.
  const e2e::Run loaded = e2e::run_editor(s.dir, s.loaded() + kLoad + name_field("sub"));
  expect_message(loaded, kOpenError, 216);
}

// ---------------------------------------------------------------------------
// What exists is replaced only after the question, and replaced well.

// Replaces `target` after the question and quits; empty when all went well.
std::string finish_save(const Saving& s, const std::string& target) {
  // Needs a `target` that exists: "1\r" answers the replace question, and without one it would go
  // to the file menu instead. "0\r" then leaves that menu.
  const e2e::Run run = e2e::run_editor(
      s.dir, s.loaded() + kSave + name_field(target) + "1\r" + "0\r" + e2e::quit_keys());
  return run.status == 0 ? "" : run.error_text;
}

TEST(SaveLoad, DotFileThatExistsIsAskedAbout) {
  Saving s;
  s.dir.write(".hidden", s.good);
  // The keys end at the question, so this also shows that the file is untouched until the answer
  // is given. The replacement below is a separate run from the start.
  const e2e::Run asked = s.save(".hidden", "");
  EXPECT_EQ(asked.status, 3);
  EXPECT_EQ(e2e::text_at(asked.screen, 8, 216, kQuestion), "");
  EXPECT_EQ(s.dir.read(".hidden"), s.good);

  ASSERT_EQ(finish_save(s, ".hidden"), "");
  EXPECT_EQ(s.dir.read(".hidden"), s.fresh);
}

TEST(SaveLoad, LinkStaysALinkAndItsFileIsReplaced) {
  Saving s;
  fs::create_directory(s.dir.file("rounds"));
  s.dir.write("rounds/real.rnd", s.good);
  // The link's target is relative to the link's own folder. Renaming a new file onto "link" itself
  // would turn the link into a plain file, so the save has to work on the file it leads to.
  fs::create_symlink("rounds/real.rnd", s.dir.file("link"));
  ASSERT_EQ(finish_save(s, "link"), "");
  EXPECT_TRUE(fs::is_symlink(s.dir.file("link")));
  EXPECT_EQ(fs::read_symlink(s.dir.file("link")), "rounds/real.rnd");
  EXPECT_EQ(s.dir.read("rounds/real.rnd"), s.fresh);
  EXPECT_EQ(entries(s.dir.file("rounds")), (std::set<std::string>{"real.rnd"}));
}

TEST(SaveLoad, ReplacedFileKeepsItsPermissionBits) {
  // All three modes keep the owner's write bit, without which the save would end in the open
  // error. A newly created file would take its bits from the umask, so the old ones must be
  // carried over.
  for (const mode_t mode : {0640, 0600, 0604}) {
    Saving s;
    s.dir.write("round.1", s.good);
    ::chmod(s.dir.file("round.1").c_str(), mode);
    ASSERT_EQ(finish_save(s, "round.1"), "");
    struct stat st {};
    ASSERT_EQ(::stat(s.dir.file("round.1").c_str(), &st), 0);
    // The mask removes the file type, which `st_mode` also holds, and keeps the permission bits
    // with setuid, setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(s.dir.read("round.1"), s.fresh);
  }
}

// ---------------------------------------------------------------------------
// A read that breaks part way is an open error; the round stays as it was.

class BrokenRead : public testing::TestWithParam<std::string> {};

// A bridge is placed first so that the round in memory differs both from an empty one and from the
// file. Records that were read before the fault and copied into the round would then show on the
// screen or in the saved file.
TEST_P(BrokenRead, RoundInMemoryIsUnchanged) {
  e2e::WorkDir dir;
  dir.write("round.1", round_keys::random_round(30));
  const std::map<std::string, std::string> env{{"ROUNDEDIT_FILE_FAULT", GetParam()}};
  const std::string bridge_then_load =
      round_keys::place_bridge_at_origin() + kFileMenu + kLoad + name_field();

  const e2e::Run shown = e2e::run_editor(dir, bridge_then_load, env);
  expect_message(shown, kOpenError, 216);
  EXPECT_EQ(round_keys::sound_events(shown.log), round_keys::beeps(1));

  // After the key the view is drawn again from the unchanged round.
  const e2e::Run redrawn = e2e::run_editor(dir, bridge_then_load + "x", env);
  // The bridge's glyph is 32 pixels wide from x = 16, so the part to its right that must be empty
  // starts at 48.
  EXPECT_EQ(e2e::glyph_at(redrawn.screen, 16, 18, 32, 8, e2e::test_back(), 7), "");
  EXPECT_EQ(e2e::region_is(redrawn.screen, 48, 18, 623, 361, 0), "");

  // Saving the round shows all its bytes, including what the view might not draw. The read fault
  // is still set here, but it does not stop a write. "out.rnd" is a new name, so no question needs
  // an answer.
  const e2e::Run saved = e2e::run_editor(
      dir, bridge_then_load + "x" + kSave + name_field("out.rnd") + "0\r" + e2e::quit_keys(), env);
  ASSERT_EQ(saved.status, 0) << saved.error_text;
  EXPECT_EQ(dir.read("out.rnd"), round_keys::round_with({{0, 7}, {1, 1}}));
}

INSTANTIATE_TEST_SUITE_P(SaveLoad, BrokenRead,
                         testing::Values("read:1", "read:60", "read:133"),
                         [](const auto& info) {
                           // The colon is not allowed in a test name, so just the number after it
                           // is used: "read:60" becomes "Record60".
                           return "Record" + info.param.substr(info.param.find(':') + 1);
                         });

// ---------------------------------------------------------------------------
// In process: the beep sounds before its message line is written.

// Keys from a script; at each beep's first tone, notes whether `line` (the
// cells of a message on one text line) is still black.
class BeepWatch : public platform::Backend {
 public:
  // `seen` is held by reference and belongs to the caller; it must outlive any tone this backend
  // may receive.
  BeepWatch(std::string keys, std::function<bool()> message_shown, std::vector<bool>& seen)
      : keys_(std::move(keys)), message_shown_(std::move(message_shown)), seen_(seen) {}
  void open() override {}
  void close() override {}
  void present(const platform::Framebuffer&) override {}
  // An empty result tells the platform that the script is over, which ends the command with
  // `InputEnded`. The cast keeps bytes above 127 from becoming negative key codes.
  std::optional<int> next_key() override {
    if (next_ >= keys_.size()) return std::nullopt;
    return static_cast<unsigned char>(keys_[next_++]);
  }
  // Other tones are ignored, so one beep adds one entry. The entry is true when the line already
  // has text at that moment.
  void tone(unsigned freq_hz) override {
    if (freq_hz == 500) seen_.push_back(message_shown_());
  }
  void silence() override {}
  void wait(unsigned) override {}
  void text_mode() override {}

 private:
  std::string keys_;
  std::size_t next_ = 0;
  std::function<bool()> message_shown_;
  std::vector<bool>& seen_;
};

// Runs one command in process, in `dir`, until the key script ends.
class InProcess {
 public:
  // The commands open files by relative name, so the current folder has to be `dir`. The
  // remembered file name lives as long as the process and would otherwise carry over from an
  // earlier test. `dir` must outlive this object, which leaves the folder when it is destroyed.
  explicit InProcess(const e2e::WorkDir& dir) : previous_(fs::current_path()) {
    fs::current_path(dir.path());
    rounds::ResetFileName();
  }
  ~InProcess() {
    // Undoes everything a test changed for the whole process: the installed backend, the fault
    // setting and the current folder. A fault left set would break the file commands of later
    // tests.
    platform::finish();
    ::unsetenv("ROUNDEDIT_FILE_FAULT");
    fs::current_path(previous_);
  }
  InProcess(const InProcess&) = delete;
  InProcess& operator=(const InProcess&) = delete;

 private:
  fs::path previous_;
};

bool line_has_text(int y, std::size_t length) {
  // Messages start at x = 8, so one of 10 characters ends at 8 + 80 - 1 = 87. The height is cut at
  // row 227, the last inside the window: at y = 224 four rows are examined instead of eight.
  const int right = 8 + 8 * static_cast<int>(length) - 1;
  return !e2e::region_is(platform::screen(), 8, y, right, std::min(y + 7, 227), 0).empty();
}

struct BeepCase {
  const char* name;
  void (*command)();
  std::string keys;
  // Null when the command should run without a fault.
  const char* fault;
  int line_y;
  std::string message;
};

class BeepFirst : public testing::TestWithParam<BeepCase> {};

TEST_P(BeepFirst, BeepSoundsBeforeTheMessage) {
  const BeepCase& c = GetParam();
  e2e::WorkDir dir;
  dir.write("round.1", round_keys::random_round(40));
  InProcess run(dir);
  if (c.fault) ::setenv("ROUNDEDIT_FILE_FAULT", c.fault, 1);
  std::vector<bool> message_seen;
  platform::install(std::make_unique<BeepWatch>(
      c.keys, [&] { return line_has_text(c.line_y, c.message.size()); }, message_seen));
  // The script ends while the command waits after its message, so the exception is the expected
  // way out and the message is still on the screen for the last check.
  EXPECT_THROW(c.command(), platform::InputEnded);
  ASSERT_FALSE(message_seen.empty());
  // The last beep is the one that goes with the message under test; in the write error case the
  // question has beeped before it.
  EXPECT_FALSE(message_seen.back());
  // Without this check a wrong line or a message that never came would also look black at the
  // beep, and the test would pass for the wrong reason.
  EXPECT_EQ(round_keys::window_text_at(platform::screen(), 8, c.line_y, c.message), "");
}

// A bare "\r" accepts the offered name, "round.1", which the test has written, so the question
// comes at 216. With "1\r" added the replacement goes ahead and fails at the rename, which puts
// the error on the next line, at 224.
INSTANTIATE_TEST_SUITE_P(
    SaveLoad, BeepFirst,
    testing::Values(BeepCase{"ReplaceQuestion", rounds::WriteBack, "\r", nullptr, 216, kQuestion},
                    BeepCase{"WriteError", rounds::WriteBack, "\r1\r", "rename", 224, kWriteError},
                    BeepCase{"LoadOpenError", rounds::ReadBack, name_field("nope"), nullptr, 216,
                             kOpenError}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
