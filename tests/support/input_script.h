// The whole editor in-process on a script of keys and pointer events, as
// the window backend would hand them out, with the titles it was given.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cases/editor_case.h"
#include "platform/console/backend.h"
#include "platform/console/pointer.h"
#include "platform/console/services.h"
#include "prompts/message_window.h"
#include "round/round_file.h"
#include "shell/shell.h"
#include "support/harness.h"

namespace input_script {

using platform::Input;
using platform::Pointer;
using platform::PointerKind;
using Script = std::vector<Input>;

// Each byte becomes one key input. The cast through unsigned char keeps bytes above 127 positive
// where char is signed: 0xE0 gives 224, not -32. An extended key, a zero byte and its scan code,
// becomes two inputs.
inline Script keys(std::string_view codes) {
  Script script;
  for (const char c : codes) script.emplace_back(static_cast<int>(static_cast<unsigned char>(c)));
  return script;
}
inline Script press(int x, int y) { return {Pointer{PointerKind::kPress, x, y, 0}}; }
// What a double click gives: a press, then the double press.
inline Script double_click(int x, int y) {
  return {Pointer{PointerKind::kPress, x, y, 0}, Pointer{PointerKind::kDoublePress, x, y, 0}};
}
inline Script wheel(int steps) { return {Pointer{PointerKind::kWheel, 0, 0, steps}}; }

// The left side is taken by value, so a script can be joined to itself.
inline Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ScriptedInputs final : public platform::Backend {
 public:
  ScriptedInputs(Script script, std::vector<std::string>& titles)
      : script_(std::move(script)), titles_(titles) {}

  void open() override {}
  void close() override {}
  void present(const platform::Framebuffer&) override {}
  // Pointer events ahead of the next key are consumed and lost, since both readers advance the
  // same position: after a press and then 'a', this returns 'a' and the press is gone.
  std::optional<int> next_key() override {
    for (std::optional<Input> input; (input = next_input());) {
      if (const int* key = std::get_if<int>(&*input)) return *key;
    }
    return std::nullopt;
  }
  // At the end the position stays put, so further calls keep returning nullopt.
  std::optional<Input> next_input() override {
    if (next_ == script_.size()) return std::nullopt;
    return script_[next_++];
  }
  void tone(unsigned) override {}
  void silence() override {}
  void wait(unsigned) override {}
  void text_mode() override {}
  void set_title(std::string_view title) override { titles_.emplace_back(title); }
  bool shows_title() const override { return true; }

 private:
  Script script_;
  std::size_t next_ = 0;
  // Held by reference because the installed backend owns this object, while the caller reads the
  // titles after the run.
  std::vector<std::string>& titles_;
};

struct Outcome {
  int status = -1;
  e2e::Bytes screen;
  std::array<std::uint8_t, rounds::kRoundFileBytes> round{};
  std::vector<std::string> titles;
};

// Runs the program in `dir` until the script ends (status 3) or it quits.
inline Outcome run_script(const e2e::WorkDir& dir, Script script) {
  Outcome outcome;
  const fuzzcases::CurrentFolder inside(dir.path());
  // This global outlives a run, so it is emptied before the next one in the same process.
  prompts::windowimg.clear();
  platform::install(std::make_unique<ScriptedInputs>(std::move(script), outcome.titles));
  outcome.status = shell::RunProgram();
  // The screen and the round are globals too; they are copied here, before another run can change
  // them.
  const auto bits = platform::screen().bits();
  outcome.screen.assign(bits.begin(), bits.end());
  outcome.round = rounds::RoundBytes(rounds::rounddata);
  return outcome;
}

}  // namespace input_script
