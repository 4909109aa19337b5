// The keys each reader says it acts on while it waits (platform::ReaderKeys),
// which a backend sharing the keyboard (the browser's page) takes from the
// host while leaving it every other: the menus, the file-name field, the
// questions, the editors and the messages that wait for any key. A key a
// reader does not name must change nothing where it is typed.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/key_set.h"
#include "platform/console/services.h"
#include "support/editor_keys.h"
#include "support/input_script.h"
#include "support/round_keys.h"

namespace {

using platform::KeySet;

// A key as the console's codes: a plain code, or 0 and a scan code.
struct Key {
  const char* name;
  int code;
  bool extended = false;
  bool in(const KeySet& keys) const { return extended ? keys.has_extended(code) : keys.has_plain(code); }
  std::string codes() const { return extended ? e2e::extended(code) : std::string(1, static_cast<char>(code)); }
};

const Key kTab{"Tab", 9};
const Key kEsc{"Esc", 27};
const Key kCtrlF{"Ctrl+F", 6};
const Key kCtrlL{"Ctrl+L", 12};
const Key kCtrlP{"Ctrl+P", 16};
const Key kCtrlT{"Ctrl+T", 20};
const Key kCtrlW{"Ctrl+W", 23};
const Key kCtrlC{"Ctrl+C", 3};
const Key kCtrlV{"Ctrl+V", 22};
const Key kCtrlZ{"Ctrl+Z", 26};
const Key kCtrlK{"Ctrl+K", 11};
const Key kCtrlX{"Ctrl+X", 24};
const Key kCtrlR{"Ctrl+R", 18};
const Key kCtrlY{"Ctrl+Y", 25};
const Key kLetter{"x", 'x'};
const Key kDigit{"7", '7'};
const Key kPoint{"point", '.'};
const Key kEnter{"Enter", 13};
const Key kBackspace{"Backspace", 8};
const Key kUp{"Up", 72, true};
const Key kLeft{"Left", 75, true};
const Key kF1{"F1", 59, true};
const Key kF5{"F5", 63, true};
const Key kF12{"F12", 134, true};

// The program in-process on a key script; keeps the keys of the reader
// that waits when the script ends in `at_end`, and before each key (not the
// scan code behind a 0) can hand in first the keys of `extra` the waiting
// reader leaves.
class WatchingInputs final : public platform::Backend {
 public:
  WatchingInputs(std::string script, std::vector<Key> extra, std::optional<KeySet>& at_end)
      : script_(std::move(script)), extra_(std::move(extra)), at_end_(at_end) {}

  void open() override {}
  void close() override {}
  void present(const platform::Framebuffer&) override {}
  void set_reader_keys(const KeySet& keys) override { last_ = keys; }
  std::optional<int> next_key() override {
    if (pending_.empty() && next_ < script_.size()) queue_next();
    if (pending_.empty()) {
      at_end_ = last_;
      return std::nullopt;
    }
    const int code = pending_.front();
    pending_.erase(pending_.begin());
    return code;
  }
  void tone(unsigned) override {}
  void silence() override {}
  void wait(unsigned) override {}
  void text_mode() override {}

 private:
  // A message that waits for any key ends on Tab and the Ctrl letters in a
  // console's own keyboard; a page leaves them to the browser on purpose.
  void queue_next() {
    const bool any_key_message = last_ && *last_ == platform::kAnyKey;
    if (last_ && !any_key_message && !after_prefix_) {
      for (const Key& key : extra_) {
        if (key.in(*last_)) continue;
        for (const char c : key.codes()) pending_.push_back(static_cast<unsigned char>(c));
      }
    }
    const int code = static_cast<unsigned char>(script_[next_++]);
    pending_.push_back(code);
    after_prefix_ = code == 0;
  }

  std::string script_;
  std::size_t next_ = 0;
  std::vector<Key> extra_;
  std::optional<KeySet> last_;
  std::optional<KeySet>& at_end_;
  std::vector<int> pending_;
  bool after_prefix_ = false;
};

struct Outcome {
  std::optional<KeySet> keys;  // the last reader's
  e2e::Bytes screen;
  std::array<std::uint8_t, rounds::kRoundFileBytes> round{};
};

Outcome run(const e2e::WorkDir& dir, const std::string& script, std::vector<Key> extra = {}) {
  Outcome outcome;
  const fuzzcases::CurrentFolder inside(dir.path());
  prompts::windowimg.clear();
  platform::install(std::make_unique<WatchingInputs>(script, std::move(extra), outcome.keys));
  shell::RunProgram();
  const auto bits = platform::screen().bits();
  outcome.screen.assign(bits.begin(), bits.end());
  outcome.round = rounds::RoundBytes(rounds::rounddata);
  return outcome;
}

struct ReaderCase {
  const char* name;
  std::string script;  // up to the reader's wait
  std::vector<Key> taken;
  std::vector<Key> left;
};
using round_keys::PrintTo;

std::string right(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += e2e::right_arrow();
  return keys;
}

const std::string kNameField = "1\r2\r";
// Slot 7 of the background editor is a bridge, which asks its first move.
const std::string kFirstMoveQuestion = editor_keys::kBackgroundEditor + right(7) + "0";
const std::string kOpenErrorMessage = "1\r1\r" + std::string(20, e2e::kBackspace) + "nothing\r";

class ReaderKeysCase : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderKeysCase, TakeWhatTheReaderActsOnAndLeaveTheRest) {
  const ReaderCase& c = GetParam();
  const e2e::WorkDir dir;
  const Outcome outcome = run(dir, c.script);
  ASSERT_TRUE(outcome.keys) << "no reader said what it takes";
  for (const Key& key : c.taken) EXPECT_TRUE(key.in(*outcome.keys)) << key.name << " is not taken";
  for (const Key& key : c.left) EXPECT_FALSE(key.in(*outcome.keys)) << key.name << " is taken";
}

// The browser's shortcuts that no reader acts on.
const std::vector<Key> kShortcuts{kCtrlF, kCtrlL, kCtrlP, kCtrlT, kCtrlW, kCtrlC, kCtrlV, kTab};

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ReaderKeysCase,
    testing::Values(
        ReaderCase{"main_menu", "", {kDigit, kEnter, kBackspace, kF1, kF12},
                   kShortcuts + std::vector<Key>{kCtrlZ, kEsc, kLetter, kLeft, kUp, kF5}},
        ReaderCase{"file_name_field", kNameField,
                   // An extended key types its scan code: F1 ';', Up 'H', F5 '?'.
                   {kLetter, kDigit, kPoint, kEnter, kBackspace, kEsc, kF1, kUp, kF5, kF12},
                   kShortcuts + std::vector<Key>{kCtrlZ}},
        // The region keys are the editors': Ctrl+C and Ctrl+V among them.
        ReaderCase{"editor", editor_keys::kBackgroundEditor,
                   {kDigit, kPoint, kEnter, kCtrlZ, kCtrlY, kLeft, kUp, kF1, kF12, kCtrlK, kEsc,
                    kCtrlC, kCtrlX, kCtrlV, kCtrlF, kCtrlR},
                   {kCtrlL, kCtrlP, kCtrlT, kCtrlW, kTab, kLetter, kBackspace, kF5}},
        ReaderCase{"question_in_an_editor", kFirstMoveQuestion,
                   {kDigit, kEnter, kBackspace, kF1, kF12},
                   kShortcuts + std::vector<Key>{kCtrlZ, kLeft, kPoint, kCtrlK, kCtrlX, kCtrlR}},
        ReaderCase{"message", kOpenErrorMessage, {kLetter, kEnter, kEsc, kF5, kLeft, kF12},
                   kShortcuts},
        ReaderCase{"help_page", kF12.codes(), {kLetter, kEnter, kDigit, kF1}, kShortcuts}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// Sessions through every reader, typed once as they are and once with every
// key the waiting reader leaves typed before each key: the screen and the
// round come out the same.
TEST(ReaderKeys, KeysAReaderLeavesChangeNothing) {
  const std::vector<Key> extra{kTab,   kEsc,   kCtrlF,  kCtrlZ, kCtrlY, kLetter,
                               kDigit, kPoint, kEnter,  kBackspace, kUp, kLeft, kF5};
  const std::string sessions[] = {
      // Tiles, a bridge's question, a deletion, undo and redo; the hero and
      // a MIRA's three questions.
      editor_keys::kBackgroundEditor + "2" + right(1) + "0" + "6" + right(6) + "0" + "1\r" + "6" +
          "." + "\x1a\x1a\x19" + "\r" + "2\r" + "6" + right(1) + "0" + "1\r" + "6" + right(2) +
          "0" + "1\r" + "12\r" + "300\r" + "8" + "\r0\r",
      kNameField + "\b\bone" + e2e::extended(72) + "\r0\r",
      kOpenErrorMessage + "x" + "0\r",
  };
  for (const std::string& session : sessions) {
    SCOPED_TRACE(testing::PrintToString(session));
    const e2e::WorkDir plain_dir;
    const e2e::WorkDir extra_dir;
    const Outcome plain = run(plain_dir, session);
    const Outcome with_extra = run(extra_dir, session, extra);
    EXPECT_EQ(with_extra.screen, plain.screen);
    EXPECT_EQ(with_extra.round, plain.round);
  }
}

// The edges of a key set: plain codes 1 to 255 and extended scan codes 0 to
// 255 are apart, so that neither side's code reaches into the other's, and a
// code past 255 (or below 0) is no key at all.
TEST(ReaderKeys, KeySetsKeepPlainAndExtendedCodesApartAtTheirEdges) {
  struct Code {
    int code;
    bool extended;
    bool in(const KeySet& keys) const { return Key{"", code, extended}.in(keys); }
  };
  struct Case {
    const char* what;
    KeySet keys;
    std::vector<Code> in;
    std::vector<Code> out;
  };
  const std::vector<Case> cases{
      {"extended scan code 0", KeySet{}.extended(0), {{0, true}}, {{0, false}, {256, false}, {1, true}}},
      {"plain code 256 is none", KeySet{}.plain(256), {}, {{0, true}, {256, false}, {255, false}}},
      {"extended code 256 is none", KeySet{}.extended(256), {}, {{0, true}, {255, true}, {256, true}}},
      {"plain 255 and extended 255", KeySet{}.plain(255).extended(255), {{255, false}, {255, true}},
       {{254, false}, {0, true}, {256, false}, {256, true}}},
      {"a plain range past 255", KeySet{}.plain(250, 300), {{250, false}, {255, false}},
       {{249, false}, {0, true}, {44, true}, {256, false}}},
      {"codes below 0", KeySet{}.plain(-1).extended(-1), {}, {{-1, false}, {-1, true}, {255, false}, {255, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Code& key : c.in) EXPECT_TRUE(key.in(c.keys)) << key.code << (key.extended ? " extended" : "");
    for (const Code& key : c.out) EXPECT_FALSE(key.in(c.keys)) << key.code << (key.extended ? " extended" : "");
  }
  EXPECT_EQ(KeySet{}.plain(256), KeySet{});
  EXPECT_EQ(KeySet{}.extended(256), KeySet{});
}

}  // namespace
