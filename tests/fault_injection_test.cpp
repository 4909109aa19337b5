// Faults of the disk around a save or a load, end to end: the round saved
// before is never lost, the user is told, and the editor goes on working.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using e2e::Bytes;
using e2e::kEnter;

// Clears any name the field may start with (it takes at most 20).
const std::string kBackspaces(20, e2e::kBackspace);

std::string typed_name(const std::string& name) { return kBackspaces + name + kEnter; }

// A road (slot 1) in the top-left cell, then back to the main menu.
std::string place_road() {
  return std::string("2") + kEnter + "1" + kEnter + e2e::right_arrow() + "0" + kEnter + "0" + kEnter;
}

std::string save_as(const std::string& name) {
  return std::string("1") + kEnter + "2" + kEnter + typed_name(name);
}

Bytes good_round() {
  Bytes round(931, 0);
  round[0] = 8;
  round[301] = 3;
  return round;
}

Bytes round_with_road() {
  Bytes round(931, 0);
  round[0] = 1;
  return round;
}

struct Fault {
  const char* name;
  const char* target;         // the name typed at the save
  bool asks_to_replace;       // the target exists as a file
  const char* message;
  std::map<std::string, std::string> env;
  void (*prepare)(const e2e::WorkDir& dir);
};

void good_file(const e2e::WorkDir& dir) { dir.write("round.1", good_round()); }

void read_only_file(const e2e::WorkDir& dir) {
  good_file(dir);
  fs::permissions(dir.file("round.1"), fs::perms::owner_read | fs::perms::group_read);
}

void read_only_folder(const e2e::WorkDir& dir) {
  fs::create_directory(dir.file("ro"));
  dir.write("ro/round.1", good_round());
  fs::permissions(dir.file("ro"), fs::perms::owner_read | fs::perms::owner_exec);
}

void folder_under_name(const e2e::WorkDir& dir) { fs::create_directory(dir.file("adir")); }

class SaveFault : public testing::TestWithParam<Fault> {};

// After the failed save, a road is placed and saved under another name: the
// editor has lost nothing of its state and the disk works again.
TEST_P(SaveFault, OldRoundSurvivesAndTheEditorGoesOn) {
  const Fault& fault = GetParam();
  e2e::WorkDir dir;
  fault.prepare(dir);
  const fs::path target = dir.file(fault.target);
  const bool had_file = fs::is_regular_file(target);
  const std::string keys = save_as(fault.target) + (fault.asks_to_replace ? "1\r" : "") + "x" +
                           "0\r" + place_road() + save_as("after.1") + "0\r" + e2e::quit_keys();
  const e2e::Run run = e2e::run_editor(dir, keys, fault.env);
  EXPECT_EQ(run.status, 0) << run.error_text;
  if (had_file) {
    EXPECT_EQ(dir.read(fault.target), good_round());
  }
  EXPECT_EQ(dir.read("after.1"), round_with_road());
  const int beeps = static_cast<int>(std::count(run.log.begin(), run.log.end(), "sound 500"));
  EXPECT_EQ(beeps, fault.asks_to_replace ? 2 : 1);
  for (const auto& entry : fs::directory_iterator(target.parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find(".round.1."), std::string::npos)
        << "temporary file left: " << entry.path();
  }
}

// The message's pixels; on the third line its glyph rows cross the frame's
// bottom edge at y = 228, which is left out of the comparison.
std::string message_at(const platform::Framebuffer& screen, int y, const std::string& text) {
  platform::Framebuffer expected = screen;
  expected.setfillstyle(platform::kSolidFill, 0);
  expected.bar(8, y, 8 + 8 * static_cast<int>(text.size()) - 1, y + 7);
  expected.outtextxy(8, y, text);
  if (y + 4 == 228) {
    for (int x = 8; x < 8 + 8 * static_cast<int>(text.size()); ++x) {
      expected.set_pixel(x, 228, screen.pixel(x, 228));
    }
  }
  return e2e::same_region(screen, expected, 8, y, 8 + 8 * static_cast<int>(text.size()) - 1, y + 7);
}

// The message itself, on the line where the run stops waiting for its key.
TEST_P(SaveFault, MessageStandsOnItsLine) {
  const Fault& fault = GetParam();
  e2e::WorkDir dir;
  fault.prepare(dir);
  const std::string keys = save_as(fault.target) + (fault.asks_to_replace ? "1\r" : "");
  const e2e::Run run = e2e::run_editor(dir, keys, fault.env);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(message_at(run.screen, fault.asks_to_replace ? 224 : 216, fault.message), "");
}

INSTANTIATE_TEST_SUITE_P(
    FaultInjection, SaveFault,
    testing::Values(
        Fault{"FullDiskAtTheFifthRecord", "round.1", true, "Oh,No! Write error!",
              {{"ROUNDEDIT_FILE_FAULT", "write:5"}}, good_file},
        Fault{"FlushFails", "round.1", true, "Oh,No! Write error!",
              {{"ROUNDEDIT_FILE_FAULT", "flush"}}, good_file},
        Fault{"CloseFails", "round.1", true, "Oh,No! Write error!",
              {{"ROUNDEDIT_FILE_FAULT", "close"}}, good_file},
        Fault{"RenameFails", "round.1", true, "Oh,No! Write error!",
              {{"ROUNDEDIT_FILE_FAULT", "rename"}}, good_file},
        Fault{"ReadOnlyTarget", "round.1", true, "Oh,No! Open error!", {}, read_only_file},
        // A writable file in it is written in place; a new one cannot be made.
        Fault{"ReadOnlyFolder", "ro/new.1", false, "Oh,No! Open error!", {}, read_only_folder},
        Fault{"TargetIsAFolder", "adir", false, "Oh,No! Open error!", {}, folder_under_name}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// The file goes away while the replace question waits for its answer: the
// save then simply creates it.
TEST(FaultInjection, FileRemovedWhileTheQuestionWaits) {
  e2e::WorkDir dir;
  good_file(dir);
  e2e::LiveRun live(dir);
  live.send(place_road() + save_as("round.1"));
  ASSERT_TRUE(live.wait_for_log("nosound")) << "the replace question never came";
  fs::remove(dir.file("round.1"));
  live.send("1\r0\r" + e2e::quit_keys());
  const e2e::Run run = live.finish();
  EXPECT_EQ(run.status, 0) << run.error_text;
  EXPECT_EQ(dir.read("round.1"), round_with_road());
}

// Twenty characters of every kind a file name may hold (all printable
// characters but the folder separator), saved and loaded back.
TEST(FaultInjection, TwentyCharacterNamesOfEveryPrintableCharacter) {
  std::string all;
  for (char c = 33; c <= 126; ++c) {
    if (c != '/') all += c;
  }
  while (all.size() % 20 != 0) all += 'z';
  for (std::size_t at = 0; at < all.size(); at += 20) {
    const std::string name = all.substr(at, 20);
    e2e::WorkDir dir;
    // The load offers the name just saved.
    const std::string keys =
        place_road() + save_as(name) + "0\r" + "1\r1\r" + kEnter + "0\r" + e2e::quit_keys();
    const e2e::Run run = e2e::run_editor(dir, keys);
    EXPECT_EQ(run.status, 0) << name << ": " << run.error_text;
    EXPECT_EQ(dir.read(name), round_with_road()) << name;
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "sound 500"), 0)
        << name << ": a beep (open error or question)";
  }
}

}  // namespace
