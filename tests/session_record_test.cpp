// Session recordings: what --record writes, what --replay and the headless
// mode read back, and the byte form of the inputs that no key code stands
// for (pointer events, pauses, close requests, dialog answers).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/console/input_codes.h"
#include "support/harness.h"

namespace {

using e2e::Bytes;
using e2e::kEnter;

using e2e::WorkDir;
using platform::StreamEntry;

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
  replayed.write("session.rec", recorded.read("session.rec"));
  const e2e::Run replay = e2e::run_editor_with(replayed, {"--replay", "session.rec"}, "");
  EXPECT_EQ(replay.status, original.status);
  EXPECT_EQ(replay.error_text, original.error_text);
  EXPECT_EQ(replay.log, original.log);
  EXPECT_EQ(e2e::same_region(replay.screen, original.screen, 0, 0, 639, 399), "");
  EXPECT_EQ(replayed.read("round.1"), recorded.read("round.1"));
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
    const e2e::Run replay = e2e::run_editor_with(dir, {"--replay", "session.rec"}, "");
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
    const e2e::Run replay = e2e::run_editor_with(replayed, {"--replay", "session.rec"}, "");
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

// A recording is anyone's file: numbers past the picture or a person's hand
// are clamped as they are read, so that nothing after them overflows.
TEST(InputCodes, PointerNumbersAreKeptOnThePictureWhereDecoded) {
  using platform::Pointer;
  using platform::PointerKind;
  const int least = std::numeric_limits<int>::min();
  const int most = std::numeric_limits<int>::max();
  const std::vector<std::pair<Pointer, Pointer>> cases{
      {{PointerKind::kPress, least, least, least}, {PointerKind::kPress, -1, -1, -100}},
      {{PointerKind::kDrag, most, most, most}, {PointerKind::kDrag, 640, 400, 100}},
      {{PointerKind::kWheel, 639, 399, -100}, {PointerKind::kWheel, 639, 399, -100}},
      {{PointerKind::kRelease, -1, 0, 100}, {PointerKind::kRelease, -1, 0, 100}},
  };
  for (const auto& [written, read] : cases) {
    EXPECT_EQ(decoded(bytes_text(written)), std::vector<StreamEntry>{StreamEntry{read}});
  }
}

}  // namespace
