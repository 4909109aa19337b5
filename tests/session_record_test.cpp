// Session recordings: what --record writes, what --replay and the headless
// mode read back, and the byte form of the inputs that no key code stands
// for (pointer events, pauses, close requests, dialog answers).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/input_codes.h"
#include "platform/console/paced_replay.h"
#include "support/harness.h"
#include "support/replay_folder.h"
#include "support/round_keys.h"
#include "support/small_disk.h"

namespace {

using e2e::Bytes;
using e2e::kEnter;

using e2e::WorkDir;
using platform::StreamEntry;
namespace fs = std::filesystem;

std::string bytes_text(const StreamEntry& entry) {
  const std::vector<std::uint8_t> bytes = platform::encode_entry(entry);
  return std::string(bytes.begin(), bytes.end());
}

std::string press(int x, int y) { return bytes_text(platform::Pointer{platform::PointerKind::kPress, x, y, 0}); }

// An edit, a save as "round.1", and one more placement left unsaved.
std::string editing_keys() {
  return std::string("2") + kEnter + "1" + kEnter + e2e::right_arrow() + "0" + "6" + "0" + kEnter +
         "0" + kEnter + "1" + kEnter + "2" + kEnter + kEnter + "0" + kEnter + "2" + kEnter + "1" +
         kEnter + "2" + e2e::right_arrow() + e2e::right_arrow() + "0";
}

// Splits a recording into its start text and its inputs.
std::pair<std::string, std::string> start_and_inputs(const Bytes& recording) {
  const std::string text(recording.begin(), recording.end());
  const std::size_t at = text.find("\ninputs\n");
  if (at == std::string::npos) return {text, ""};
  return {text.substr(0, at + 8), text.substr(at + 8)};
}

std::vector<StreamEntry> decoded(const std::string& bytes) {
  std::size_t at = 0;
  platform::StreamDecoder decoder([&]() -> std::optional<std::uint8_t> {
    if (at >= bytes.size()) return std::nullopt;
    return static_cast<std::uint8_t>(bytes[at++]);
  });
  std::vector<StreamEntry> entries;
  while (auto entry = decoder.next()) entries.push_back(*entry);
  return entries;
}

TEST(SessionRecording, HeadlessReplayGivesTheSameRoundsScreenAndLog) {
  const WorkDir recorded;
  const e2e::Run original = e2e::run_editor_with(recorded, {"--record", "session.rec"}, editing_keys());
  ASSERT_EQ(original.status, 3) << original.error_text;
  ASSERT_TRUE(recorded.exists("round.1"));

  const WorkDir replayed;
  const WorkDir temporary(WorkDir::Pictures::kNone);
  replayed.write("session.rec", recorded.read("session.rec"));
  const e2e::Run replay = e2e::run_editor_with(replayed, {"--replay", "session.rec"}, "",
                                               {{"TMPDIR", temporary.path().string()}});
  // The replay's rounds are in its own folder, which its last line names.
  const std::vector<fs::path> folders = e2e::entries_of(temporary);
  ASSERT_EQ(folders.size(), 1u) << replay.error_text;
  const std::string folder_line = "roundedit: the replay's rounds are in the folder \"" + folders[0].string() + "\"\n";
  EXPECT_EQ(replay.status, original.status);
  EXPECT_EQ(replay.error_text, original.error_text + folder_line);
  EXPECT_EQ(replay.log, original.log);
  EXPECT_EQ(e2e::same_region(replay.screen, original.screen, 0, 0, 639, 399), "");
  EXPECT_EQ(e2e::bytes_of(folders[0] / "round.1"), recorded.read("round.1"));
  EXPECT_FALSE(replayed.exists("round.1"));
}

TEST(SessionRecording, TheInputsAreTheKeysAsReadWithTheTimeBetween) {
  const WorkDir dir;
  const std::string keys = "1" + std::string(1, kEnter) + "0" + kEnter;
  ASSERT_EQ(e2e::run_editor_with(dir, {"--record", "session.rec"}, keys).status, 3);
  const auto [start, inputs] = start_and_inputs(dir.read("session.rec"));
  EXPECT_TRUE(start.starts_with("roundedit session 1\nversion 1.0.0\npicture title ")) << start;
  EXPECT_EQ(start.find("round "), std::string::npos) << "no start round was given";
  std::string keys_read;
  for (const StreamEntry& entry : decoded(inputs)) {
    if (const int* key = std::get_if<int>(&entry)) keys_read += static_cast<char>(*key);
    EXPECT_TRUE(std::holds_alternative<int>(entry) || std::holds_alternative<platform::Pause>(entry));
  }
  EXPECT_EQ(keys_read, keys);
}

TEST(SessionRecording, StartRoundNameAndBytesGoWithIt) {
  const WorkDir dir;
  Bytes round(931, 0);
  round[0] = 7;
  round[930] = 0xab;
  dir.write("castle.1", round);
  ASSERT_EQ(e2e::run_editor_with(dir, {"--record", "session.rec", "castle.1"}, "").status, 3);
  const std::string start = start_and_inputs(dir.read("session.rec")).first;
  EXPECT_NE(start.find("\nround castle.1\nround-bytes 07" + std::string(1858, '0') + "ab\n"), std::string::npos)
      << start;
}

TEST(SessionRecording, ReplaySaysWhereTheStartDiffers) {
  const WorkDir recorded;
  recorded.write("castle.1", Bytes(931, 1));
  ASSERT_EQ(e2e::run_editor_with(recorded, {"--record", "session.rec", "castle.1"}, "").status, 3);
  const Bytes recording = recorded.read("session.rec");
  std::string older(recording.begin(), recording.end());
  older.replace(older.find("version 1.0.0"), 13, "version 0.9.0");

  struct Case {
    const char* what;
    std::string recording;
    void (*prepare)(const WorkDir&);
    std::string error_before_the_end;
  };
  const std::vector<Case> cases{
      {"the same start", std::string(recording.begin(), recording.end()),
       [](const WorkDir& dir) { dir.write("castle.1", Bytes(931, 1)); }, ""},
      {"another version", older, [](const WorkDir& dir) { dir.write("castle.1", Bytes(931, 1)); },
       "roundedit: the recording was made by roundedit 0.9.0, this is roundedit 1.0.0\n"},
      {"another back.fnt", std::string(recording.begin(), recording.end()),
       [](const WorkDir& dir) {
         dir.write("castle.1", Bytes(931, 1));
         dir.write("back.fnt", Bytes(1000, 0x55));
       },
       "roundedit: the picture file \"back.fnt\" is not the one the recording was made with\n"},
      {"another start round", std::string(recording.begin(), recording.end()),
       [](const WorkDir& dir) { dir.write("castle.1", Bytes(931, 2)); },
       "roundedit: the start round \"castle.1\" is not the one the recording started with\n"},
      {"no start round here", std::string(recording.begin(), recording.end()), [](const WorkDir&) {},
       "roundedit: the start round \"castle.1\" was not here; it is made from the recording\n"},
  };
  for (const Case& c : cases) {
    const WorkDir dir;
    c.prepare(dir);
    dir.write("session.rec", Bytes(c.recording.begin(), c.recording.end()));
    // The start round looked for in the working folder, as one's own
    // recording is replayed (a replay of its own makes it new).
    const e2e::Run replay = e2e::run_editor_with(dir, {"--replay-here", "session.rec"}, "");
    EXPECT_EQ(replay.status, 3) << c.what;
    EXPECT_EQ(replay.error_text, c.error_before_the_end + "roundedit: key script ended\n") << c.what;
    if (std::string(c.what) == "no start round here") {
      EXPECT_EQ(dir.read("castle.1"), Bytes(931, 1));
    }
  }
}

TEST(SessionRecording, RefusalsBeforeTheStart) {
  const WorkDir dir;
  dir.write("taken", Bytes{1, 2, 3});
  dir.write("not-a-recording", Bytes{'h', 'i', '\n'});
  const std::string inputs_without_format = "hi\nversion 1.0.0\ninputs\n0\r";
  dir.write("inputs-without-format", Bytes(inputs_without_format.begin(), inputs_without_format.end()));
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string first_line;
  };
  const std::vector<Case> cases{
      {{"--record", "taken"}, 5, "roundedit: cannot record into \"taken\": it exists already; name a new file"},
      {{"--replay", "not-a-recording"}, 5,
       "roundedit: cannot replay \"not-a-recording\": it is not a session recording of roundedit"},
      {{"--replay", "inputs-without-format"}, 5,
       "roundedit: cannot replay \"inputs-without-format\": it is not a session recording of roundedit"},
      {{"--record", "broken.rec", "castle\n1"}, 5,
       "roundedit: a session whose round's name holds a line break cannot be recorded"},
      {{"--replay", "absent"}, 5, "roundedit: cannot replay \"absent\": No such file or directory"},
      {{"--record"}, 6, "roundedit: --record needs a file"},
      {{"--replay="}, 6, "roundedit: --replay needs a file"},
      {{"--record", "a", "--replay", "b"}, 6, "roundedit: --record and --replay exclude each other"},
      {{"--replay", "b", "castle.1"}, 6,
       "roundedit: --replay takes no ROUND: the recording names the one it started with"},
  };
  for (const Case& c : cases) {
    const e2e::Run run = e2e::run_editor_with(dir, c.arguments, "");
    EXPECT_EQ(run.status, c.status) << c.first_line;
    EXPECT_EQ(run.error_text.substr(0, run.error_text.find('\n')), c.first_line);
  }
  EXPECT_EQ(dir.read("taken"), (Bytes{1, 2, 3}));
  EXPECT_FALSE(dir.exists("broken.rec")) << "a refused recording creates nothing";
  EXPECT_FALSE(dir.exists("castle\n1"));
}

// A recording never takes the place of the round it records, whichever
// name leads to it; a replay of something that is no file of a recording
// says what it is. Each refused before anything is made.
TEST(SessionRecording, NoRecordingIntoItsRoundNorReplayOfAFileThatIsNone) {
  const WorkDir dir;
  std::filesystem::create_directory(dir.file("sub"));
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  const std::string into_its_round = "roundedit: cannot record into ";
  struct Case {
    std::vector<std::string> arguments;
    std::string first_line;
  };
  const std::vector<Case> cases{
      {{"--record", "r.1", "r.1"}, into_its_round + "\"r.1\": it is the round \"r.1\" too; name another file"},
      {{"--record", "./r.1", "r.1"}, into_its_round + "\"./r.1\": it is the round \"r.1\" too; name another file"},
      {{"--record", "sub/../r.1", "./r.1"},
       into_its_round + "\"sub/../r.1\": it is the round \"./r.1\" too; name another file"},
      {{"--record", dir.file("r.1").string(), "r.1"},
       into_its_round + "\"" + dir.file("r.1").string() + "\": it is the round \"r.1\" too; name another file"},
      {{"--replay", "pipe"}, "roundedit: cannot replay \"pipe\": it is a FIFO, not a recording's file"},
      {{"--replay", "/dev/null"},
       "roundedit: cannot replay \"/dev/null\": it is a character device, not a recording's file"},
      {{"--replay-here", "sub"}, "roundedit: cannot replay \"sub\": it is a folder"},
  };
  for (const Case& c : cases) {
    const e2e::Run run = e2e::run_editor_with(dir, c.arguments, "");
    EXPECT_EQ(run.status, 5) << c.first_line;
    EXPECT_EQ(run.error_text.substr(0, run.error_text.find('\n')), c.first_line);
    EXPECT_FALSE(dir.exists("r.1")) << c.first_line;
  }
}

// A recording that the disk stops taking (the file size limit, a full
// disk) is told once; the session goes on to its saves and its quit, and
// its end says that the recording is incomplete, with the session's exit
// status.
TEST(SessionRecording, ARecordingThatCannotBeWrittenSaysSoOnceAndTheSessionGoesOn) {
  const std::string keys = std::string(3000, 'x') + round_keys::save() + e2e::quit_keys();  // 'x' answers no menu
  const auto expect_told = [](const e2e::Run& run, const std::string& name, const std::string& why) {
    EXPECT_EQ(run.status, 0) << run.error_text;
    EXPECT_EQ(run.error_text, "roundedit: cannot write the recording \"" + name + "\": " + why +
                                  "; the session goes on unrecorded\nroundedit: the recording \"" + name +
                                  "\" is incomplete\n");
  };
  {
    SCOPED_TRACE("the file size limit");
    const WorkDir dir;
    const e2e::Run run = e2e::run_editor_with(dir, {"--record", "session.rec"}, keys,
                                              {{"ROUNDEDIT_TEST_WRAPPER", "prlimit --fsize=2048"}});
    expect_told(run, "session.rec", "File too large");
    EXPECT_EQ(dir.read("round.1").size(), 931u);
    EXPECT_EQ(dir.read("session.rec").size(), 2048u);
  }
  if (::geteuid() != 0) GTEST_SKIP() << "the full disk needs root to mount a small one";
  SCOPED_TRACE("a full disk");
  const WorkDir dir;
  const e2e::SmallDisk disk(dir.file("disk"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  disk.fill();
  const e2e::Run run = e2e::run_editor_with(dir, {"--record", "disk/session.rec"}, keys);
  expect_told(run, "disk/session.rec", "No space left on device");
  EXPECT_EQ(dir.read("round.1").size(), 931u);
}

// The menu answer "2.edit" sits at x = 16 + 8 * 7 on the menu line.
TEST(SessionRecording, PointerEventsInTheKeyStreamAsTheWindowGivesThem) {
  const WorkDir by_keys;
  const WorkDir by_pointer;
  const e2e::Run keys = e2e::run_editor(by_keys, "2" + std::string(1, kEnter));
  const std::string pause = bytes_text(platform::Pause{1500});
  const e2e::Run pointer = e2e::run_editor(by_pointer, pause + press(16 + 8 * 7 + 3, 8) + pause);
  EXPECT_EQ(pointer.status, 3);
  EXPECT_EQ(e2e::same_region(pointer.screen, keys.screen, 0, 0, 639, 399), "");
  EXPECT_EQ(pointer.log, keys.log) << "the pauses are skipped";
}

// A road placed in the background editor: a change not saved.
const std::string kPlaced = std::string("2") + kEnter + "1" + kEnter + e2e::right_arrow() + "0";
const std::string kClose = bytes_text(platform::CloseRequest{});
std::string answer(std::size_t button) { return bytes_text(platform::DialogReply{button}); }

TEST(SessionRecording, CloseRequestsAndDialogAnswersInTheKeyStream) {
  const std::string& placed = kPlaced;
  const std::string& close = kClose;
  struct Case {
    const char* what;
    std::string keys;
    int status;
    bool saved;
  };
  const std::vector<Case> cases{
      {"Save", placed + close + answer(0), 0, true},
      {"Quit without saving", placed + close + answer(1), 0, false},
      {"Cancel, then the key script goes on", placed + close + answer(2) + kEnter, 3, false},
      {"the time the dialog stood open before its answer, as a recording holds it",
       placed + close + bytes_text(platform::Pause{2500}) + answer(0), 0, true},
      {"no answer: nothing is lost", placed + close, 3, false},
      {"nothing unsaved: no question", close, 0, false},
  };
  for (const Case& c : cases) {
    const WorkDir dir;
    const e2e::Run run = e2e::run_editor(dir, c.keys);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.error_text;
    EXPECT_EQ(dir.exists("round.1"), c.saved) << c.what;
  }
}

// A close request and the dialog's answer are recorded where they came, and
// the replay meets the same question with the same answer: the same status,
// the same files, the same screen.
TEST(SessionRecording, TheCloseDialogsAnswerIsRecordedAndReplayed) {
  const std::string& placed = kPlaced;
  const std::string& close = kClose;
  struct Case {
    const char* what;
    std::string keys;
    std::vector<StreamEntry> asked;  // the close requests and answers, in order
  };
  const std::vector<Case> cases{
      {"Save", placed + close + answer(0), {platform::CloseRequest{}, platform::DialogReply{0}}},
      {"Quit without saving", placed + close + answer(1), {platform::CloseRequest{}, platform::DialogReply{1}}},
      {"Cancel, then more keys and Save",
       placed + close + answer(2) + e2e::right_arrow() + "0" + close + answer(0),
       {platform::CloseRequest{}, platform::DialogReply{2}, platform::CloseRequest{}, platform::DialogReply{0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WorkDir recorded;
    const e2e::Run original = e2e::run_editor_with(recorded, {"--record", "session.rec"}, c.keys);
    ASSERT_EQ(original.status, 0) << original.error_text;
    std::vector<StreamEntry> asked;
    for (const StreamEntry& entry : decoded(start_and_inputs(recorded.read("session.rec")).second)) {
      if (std::holds_alternative<platform::CloseRequest>(entry) || std::holds_alternative<platform::DialogReply>(entry)) {
        asked.push_back(entry);
      }
    }
    EXPECT_EQ(asked, c.asked);

    const WorkDir replayed;
    replayed.write("session.rec", recorded.read("session.rec"));
    const e2e::Run replay = e2e::run_editor_with(replayed, {"--replay-here", "session.rec"}, "");
    EXPECT_EQ(replay.status, original.status);
    EXPECT_EQ(replay.log, original.log);
    EXPECT_EQ(e2e::same_region(replay.screen, original.screen, 0, 0, 639, 399), "");
    EXPECT_EQ(replayed.exists("round.1"), recorded.exists("round.1"));
    if (recorded.exists("round.1")) {
      EXPECT_EQ(replayed.read("round.1"), recorded.read("round.1"));
    }
  }
}

TEST(InputCodes, EachEntryRoundTrips) {
  const std::vector<StreamEntry> entries{
      StreamEntry{65}, StreamEntry{0}, StreamEntry{77},
      StreamEntry{platform::Pointer{platform::PointerKind::kDoublePress, 639, 399, 0}},
      StreamEntry{platform::Pointer{platform::PointerKind::kWheel, 0, 0, -3}},
      StreamEntry{platform::Pause{4000000000u}}, StreamEntry{platform::CloseRequest{}},
      StreamEntry{platform::DialogReply{2}}, StreamEntry{platform::DialogReply{}}, StreamEntry{255}};
  std::string bytes;
  for (const StreamEntry& entry : entries) bytes += bytes_text(entry);
  EXPECT_EQ(decoded(bytes), entries);
}

TEST(InputCodes, PointerEventsOfOtherFieldCountsAndCutEntries) {
  // Two fields (kind, x): the others are 0. Six fields: the last ones are
  // skipped, and the key after them is read.
  const std::string two{'\0', '\xff', '\x02', 1, 0, 0, 0, 5, 0, 0, 0};
  const std::string six = std::string{'\0', '\xff', '\x06'} + std::string(24, '\x01') + "A";
  const platform::Pointer two_fields{platform::PointerKind::kDoublePress, 5, 0, 0};
  EXPECT_EQ(decoded(two), std::vector<StreamEntry>{StreamEntry{two_fields}});
  const std::vector<StreamEntry> six_read = decoded(six);
  ASSERT_EQ(six_read.size(), 2u);
  EXPECT_EQ(six_read[1], StreamEntry{int{'A'}});
  // An entry cut off by the end ends the stream; a 0 at the end is a key.
  EXPECT_EQ(decoded(std::string{'A', '\0', '\xfe', 1}), std::vector<StreamEntry>{StreamEntry{int{'A'}}});
  EXPECT_EQ(decoded(std::string{'A', '\0'}), (std::vector<StreamEntry>{StreamEntry{int{'A'}}, StreamEntry{0}}));
}

// What a hand-made entry may hold beyond any device's values is held to
// the device's: the picture's pixels (or -1 off it) and a wheel's turn; a
// field count beyond any pointer's ends the stream as a cut entry does.
TEST(InputCodes, PointerValuesAreHeldToWhatADeviceGives) {
  using platform::PointerKind;
  const auto with_fields = [](std::uint8_t count) {
    return std::string{'\0', '\xff', static_cast<char>(count)} + std::string(4u * count, '\0') + "A";
  };
  struct Case {
    platform::Pointer written;
    platform::Pointer read;
  };
  const std::vector<Case> cases{
      {{PointerKind::kPress, INT_MAX, INT_MIN, 0}, {PointerKind::kPress, 639, -1, 0}},
      {{PointerKind::kDrag, INT_MIN, INT_MAX, 0}, {PointerKind::kDrag, -1, 399, 0}},
      {{PointerKind::kDrag, 640, 400, 0}, {PointerKind::kDrag, 639, 399, 0}},
      {{PointerKind::kWheel, 0, 0, INT_MAX}, {PointerKind::kWheel, 0, 0, platform::kMostWheelNotches}},
      {{PointerKind::kWheel, 0, 0, INT_MIN}, {PointerKind::kWheel, 0, 0, -platform::kMostWheelNotches}},
      {{PointerKind::kWheel, 0, 0, -64}, {PointerKind::kWheel, 0, 0, -64}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decoded(bytes_text(c.written)), std::vector<StreamEntry>{StreamEntry{c.read}});
  }
  EXPECT_EQ(decoded(with_fields(16)).size(), 2u);
  EXPECT_EQ(decoded(with_fields(17)), std::vector<StreamEntry>{});
}

// A backend that only counts the time it is asked to let pass.
class IdleCounter final : public platform::Backend {
 public:
  explicit IdleCounter(std::uint64_t& idled_ms) : idled_ms_(idled_ms) {}
  void open() override {}
  void close() override {}
  void present(const platform::Framebuffer&) override {}
  std::optional<int> next_key() override { return std::nullopt; }
  void tone(unsigned) override {}
  void silence() override {}
  void wait(unsigned) override {}
  void idle(unsigned delay_ms) override { idled_ms_ += delay_ms; }
  void text_mode() override {}

 private:
  std::uint64_t& idled_ms_;
};

// A replay at the recorded pace waits a minute at most for any pause.
TEST(PacedReplay, ALongPauseIsPlayedAsAMinuteAtMost) {
  for (const std::uint32_t pause_ms : {UINT32_MAX, platform::kLongestPauseMs + 1}) {
    std::uint64_t idled_ms = 0;
    const std::string bytes = bytes_text(platform::Pause{pause_ms}) + "A";
    auto replay = platform::make_paced_replay_backend(std::make_unique<IdleCounter>(idled_ms),
                                                      Bytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(replay->next_input(), std::optional<platform::Input>{platform::Input{int{'A'}}});
    EXPECT_LE(idled_ms, platform::kLongestPauseMs);
    EXPECT_GE(idled_ms + 1000, platform::kLongestPauseMs) << "the pause is played, up to its bound";
  }
}

}  // namespace
