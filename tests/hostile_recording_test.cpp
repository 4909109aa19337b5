// Session recordings from someone else, replayed: whatever they hold,
// nothing outside the replay's own folder is made, changed or removed; the
// recorded values cost what a real device's would; an end request is acted
// on at once, with the recovery file as in any session.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/console/input_codes.h"
#include "support/harness.h"
#include "support/replay_folder.h"
#include "support/round_keys.h"

namespace {

namespace fs = std::filesystem;
using e2e::Bytes;
using e2e::WorkDir;
using platform::Pointer;
using platform::PointerKind;

std::string entry(const platform::StreamEntry& value) {
  const Bytes bytes = platform::encode_entry(value);
  return std::string(bytes.begin(), bytes.end());
}

std::string hex_of(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 15]};
  return text;
}

std::string start_round(const std::string& name, const std::string& hex) {
  return "round " + name + "\nround-bytes " + hex + "\n";
}

// The start text of a session with the test pictures and no start round,
// as --record writes it, up to its "inputs" line (left out).
std::string recorded_start() {
  static const std::string start = [] {
    const WorkDir dir;
    e2e::run_editor_with(dir, {"--record", "base.rec"}, "");
    const Bytes bytes = dir.read("base.rec");
    const std::string text(bytes.begin(), bytes.end());
    return text.substr(0, text.find("inputs\n"));
  }();
  return start;
}

Bytes recording(const std::string& start_lines, const std::string& inputs) {
  const std::string text = recorded_start() + start_lines + "inputs\n" + inputs;
  return Bytes(text.begin(), text.end());
}

// Every entry under `folder` by its path: a file's bytes, a link's target,
// "(folder)" for a folder.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(item.path(), folder).string();
    if (item.is_symlink()) {
      entries[name] = "-> " + fs::read_symlink(item.path()).string();
    } else if (item.is_directory()) {
      entries[name] = "(folder)";
    } else {
      std::ifstream in(item.path(), std::ios::binary);
      entries[name].assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  return entries;
}

Pointer pointer(PointerKind kind, int x, int y, int steps = 0) { return Pointer{kind, x, y, steps}; }

// Every value at the ends of its 32 bits, in the background editor, then a
// placement and a save of a plain name, which the replay's folder takes.
std::string extreme_values() {
  std::string keys = "2\r1\r";
  for (const Pointer& event :
       {pointer(PointerKind::kWheel, 0, 0, INT_MAX), pointer(PointerKind::kWheel, 0, 0, INT_MIN),
        pointer(PointerKind::kPress, INT_MAX, INT_MIN), pointer(PointerKind::kDrag, INT_MIN, INT_MAX),
        pointer(PointerKind::kDoublePress, INT_MAX, INT_MAX), pointer(PointerKind::kRelease, INT_MIN, INT_MIN)}) {
    keys += entry(event);
  }
  keys += entry(platform::Pause{UINT32_MAX}) + "0\r" + round_keys::kBack;
  return keys + round_keys::save("round.9");
}

// A folder around the replay's working folder with files a recording may
// aim at; TMPDIR elsewhere, where the replay's own folder goes.
class HostileReplay : public testing::Test {
 protected:
  HostileReplay() {
    around_.write("victim", kOld);
    fs::create_directory(around_.file("sub"));
    around_.write("sub/victim", kOld);
  }

  e2e::Run replay(const Bytes& hostile, bool here = false) {
    around_.write("hostile.rec", hostile);
    before_ = snapshot(around_.path());
    return e2e::run_editor_with(around_, {here ? "--replay-here" : "--replay", "hostile.rec"}, "",
                                {{"TMPDIR", temporary_.path().string()}});
  }

  const Bytes kOld = Bytes(931, 0x5a);
  WorkDir around_;
  WorkDir temporary_{WorkDir::Pictures::kNone};
  std::map<std::string, std::string> before_;
};

Bytes with_version(const Bytes& bytes, const std::string& version) {
  std::string text(bytes.begin(), bytes.end());
  text.replace(text.find("version 1.0.0"), 13, "version " + version);
  return Bytes(text.begin(), text.end());
}

Bytes cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

TEST_F(HostileReplay, NothingOutsideItsFolderChanges) {
  const std::string around_name = around_.path().filename().string();
  const std::string place_bridge = round_keys::place_bridge_at_origin();
  const Bytes whole = recording(start_round("castle.1", hex_of(kOld)), place_bridge + round_keys::save("round.1"));
  const std::string opens_only = ": a replay opens only plain names, in its own folder";
  const Bytes pressed = recording("", place_bridge + entry(pointer(PointerKind::kPress, 1, 1)));
  struct Case {
    const char* what;
    Bytes recording;
    bool here;
    int status;
    std::string error_line;  // one line of standard error
    std::vector<std::string> in_its_folder;
  };
  const std::vector<Case> cases{
      {"an absolute start round", recording(start_round(around_.file("planted").string(), hex_of(kOld)), ""), false,
       5, "roundedit: cannot replay \"hostile.rec\": its start round \"" + around_.file("planted").string() +
              "\" is not a plain name (no '/', no '..') in the replay's folder",
       {}},
      {"a start round up and back", recording(start_round("../" + around_name + "/planted", hex_of(kOld)), ""), false,
       5, "roundedit: cannot replay \"hostile.rec\": its start round \"../" + around_name +
              "/planted\" is not a plain name (no '/', no '..') in the replay's folder",
       {}},
      {"a start round of the wrong length", recording(start_round("short.1", hex_of(Bytes(10, 7))), ""), false, 5,
       "roundedit: cannot replay \"hostile.rec\": its start round holds 10 bytes, not a round's 931", {}},
      {"a start round one byte long", recording(start_round("long.1", hex_of(Bytes(932, 7))), ""), true, 5,
       "roundedit: cannot replay \"hostile.rec\": its start round holds 932 bytes, not a round's 931", {}},
      {"a start round's bytes cut in a digit", recording(start_round("cut.1", "0a0"), ""), false, 5,
       "roundedit: cannot replay \"hostile.rec\": its start round's bytes are not written as a recording writes "
       "them",
       {}},
      {"a typed name in a folder, the replace question answered",
       recording("", place_bridge + round_keys::save("sub/victim", "1")), false, 3,
       "roundedit: cannot open \"sub/victim\"" + opens_only, {}},
      {"a typed name up and back, the replace question answered",
       recording("", place_bridge + round_keys::save("sub/../victim", "1")), false, 3,
       "roundedit: cannot open \"sub/../victim\"" + opens_only, {}},
      {"a typed name in a folder, replayed here", recording("", place_bridge + round_keys::save("sub/victim", "1")),
       true, 3, "roundedit: cannot open \"sub/victim\"" + opens_only, {}},
      {"a typed name to load in a folder", recording("", round_keys::load("sub/victim")), false, 3,
       "roundedit: cannot load \"sub/victim\": a replay loads only plain names, in its own folder", {}},
      {"extreme wheel, pointer and pause", recording("", extreme_values()), false, 3, "roundedit: key script ended",
       {"round.9"}},
      {"cut before its inputs", cut(whole, whole.size() - 200 - place_bridge.size()), false, 5,
       "roundedit: cannot replay \"hostile.rec\": it is not a session recording of roundedit", {}},
      {"cut in an entry", cut(pressed, pressed.size() - 5),
       false, 3, "roundedit: key script ended", {}},
      {"a version holding an escape sequence", with_version(recording("", ""), "\x1b]0;x\a1.0"), false, 3,
       "roundedit: the recording was made by roundedit \"\\033]0;x\\a1.0\", this is roundedit 1.0.0", {}},
      {"whole, for comparison", whole, false, 3, "roundedit: key script ended", {"castle.1", "round.1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const e2e::Run run = replay(c.recording, c.here);
    EXPECT_EQ(run.status, c.status) << run.error_text;
    EXPECT_NE(("\n" + run.error_text).find("\n" + c.error_line + "\n"), std::string::npos) << run.error_text;
    EXPECT_EQ(snapshot(around_.path()), before_);
    const std::vector<fs::path> made = e2e::entries_of(temporary_);
    const bool has_folder = c.status != 5 && !c.here;
    EXPECT_EQ(made.size(), has_folder ? 1u : 0u);
    if (!has_folder || made.size() != 1) continue;
    EXPECT_EQ(e2e::named_replay_folder(run), made[0]);
    EXPECT_EQ(fs::status(made[0]).permissions(), fs::perms::owner_all);
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(made[0])) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.in_its_folder);
    fs::remove_all(made[0]);
  }
}

// The start round is the recorded one, made in the replay's folder whatever
// the working folder holds under its name, and nothing is said of the
// working folder's file; a start round that was missing is not made. The
// longest name a round may have is taken, however long the folder's name.
TEST_F(HostileReplay, ItsStartRoundIsTheRecordedOneInItsFolder) {
  const std::string longest = std::string(77, 'c') + ".1";
  around_.write("castle.1", Bytes(931, 2));
  const Bytes recorded(931, 1);
  for (const std::string& name : {std::string("castle.1"), longest}) {
    for (const std::string& hex : {hex_of(recorded), std::string("missing")}) {
      SCOPED_TRACE(name + ", " + hex.substr(0, 8));
      const e2e::Run run = replay(recording(start_round(name, hex), round_keys::save()));
      const fs::path folder = e2e::named_replay_folder(run);
      EXPECT_EQ(run.status, 3);
      EXPECT_EQ(run.error_text, "roundedit: key script ended\nroundedit: the replay's rounds are in the folder \"" +
                                    folder.string() + "\"\n");
      EXPECT_EQ(e2e::bytes_of(folder / name).size(), 931u) << "saved under the start round's name";
      if (hex != "missing") {
        EXPECT_EQ(e2e::bytes_of(folder / name), recorded);
      }
      EXPECT_EQ(snapshot(around_.path()), before_);
      fs::remove_all(folder);
    }
  }
}

// A replay takes memory for what its recording holds, not for the largest
// recording it would read: a small one replays under a limit of 32 MiB of
// data, far below the 64 MiB that bound is.
TEST_F(HostileReplay, ASmallRecordingCostsLittleMemory) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer's own memory does not fit a data limit";
#endif
  if (std::getenv("ROUNDEDIT_TEST_WRAPPER")) GTEST_SKIP() << "already under a checker";
  around_.write("small.rec", recording("", round_keys::save() + "0\r0\r"));
  const e2e::Run run = e2e::run_editor_with(around_, {"--replay", "small.rec"}, "",
                                            {{"TMPDIR", temporary_.path().string()},
                                             {"ROUNDEDIT_TEST_WRAPPER", "prlimit --data=33554432"}});
  const fs::path folder = e2e::named_replay_folder(run);
  EXPECT_EQ(run.status, 0) << run.error_text;
  EXPECT_EQ(e2e::bytes_of(folder / "round.1").size(), 931u);
}

// A replay of a long recording is ended by a signal before its next
// entry, not after the last: a round changed and not saved is kept in the
// replay's folder, as any session keeps it. The signal comes once the
// refused save's beep (its last "nosound") is in the log: the bridge is
// placed by then, and the wheel turns that follow would last long.
TEST_F(HostileReplay, ASignalEndsItBeforeTheNextEntryKeepingTheUnsavedRound) {
  const std::string changed = round_keys::place_bridge_at_origin() + round_keys::kFileMenu + round_keys::kSave +
                              round_keys::name_field("x/round.1") + "\r" + round_keys::kBack;
  const auto nosounds = [](const e2e::Run& run) {
    return static_cast<int>(std::count(run.log.begin(), run.log.end(), "nosound"));
  };
  const int beeps = nosounds(e2e::run_editor(around_, changed));
  ASSERT_GT(beeps, 0);
  std::string inputs = changed + "2\r1\r";
  const std::string turn = entry(pointer(PointerKind::kWheel, 0, 0, platform::kMostWheelNotches));
  for (int i = 0; i < 500'000; ++i) inputs += turn;
  around_.write("long.rec", recording("", inputs));

  e2e::LiveRun live(around_, {{"TMPDIR", temporary_.path().string()}}, {"--replay", "long.rec"});
  ASSERT_TRUE(live.wait_for_log("nosound", beeps));
  live.signal(SIGTERM);
  const e2e::Run run = live.finish();
  const fs::path folder = e2e::named_replay_folder(run);
  EXPECT_EQ(run.status, 7) << run.error_text;
  EXPECT_NE(run.error_text.find("roundedit: the unsaved round is kept in \"" + (folder / "round.1.recovered").string() +
                                "\"\n"),
            std::string::npos)
      << run.error_text;
  EXPECT_TRUE(fs::exists(folder / "round.1.recovered"));
  EXPECT_FALSE(around_.exists("round.1.recovered"));
}

}  // namespace
