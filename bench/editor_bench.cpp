// Replays a long key script through both editors in-process, on the headless
// backend: moves, slot choices, placements (with their questions answered in
// the script) and deletions. Reports editor keys per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "editors/background_editor.h"
#include "editors/item_editor.h"
#include "pictures/pictures.h"
#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "round/round_file.h"
#include "round/round_terms.h"

namespace {

constexpr int kKeysPerEditor = 50'000;
constexpr int kSlots = 14;

// Glyph tables with a different pattern in every byte, so that no glyph is
// cheaper to draw than another.
std::vector<std::uint8_t> patterned_table(std::size_t bytes, unsigned seed) {
  std::vector<std::uint8_t> table(bytes);
  for (std::size_t i = 0; i < bytes; ++i) table[i] = static_cast<std::uint8_t>(i * 37 + seed);
  return table;
}

// How many answers a placement from a slot asks for, and how many digits
// each takes at most, per editor.
std::vector<int> background_answer_digits(int slot) {
  if (rounds::tile_kind(static_cast<std::uint8_t>(slot)) != rounds::TileKind::kBridge) return {};
  return {rounds::kBridgeMoveDigits};
}

std::vector<int> item_answer_digits(int slot) {
  std::vector<int> digits;
  for (const rounds::Question q : rounds::item_terms(slot).questions()) {
    digits.push_back(rounds::question_terms(q).digits);
  }
  return digits;
}

// A script of `presses` key presses (an arrow counts as one press, each
// answer digit and its Enter as presses too), ended by the Enter that leaves.
std::vector<std::uint8_t> editor_script(int presses, std::vector<int> (*answers)(int slot),
                                        unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> script;
  int slot = 0;
  int count = 0;
  auto press = [&](std::initializer_list<std::uint8_t> codes) {
    script.insert(script.end(), codes);
    ++count;
  };
  while (count < presses) {
    const unsigned roll = random() % 20;
    if (roll < 10) {
      press({static_cast<std::uint8_t>("8246"[random() % 4])});
    } else if (roll < 14) {
      const bool left = random() % 2 == 0;
      press({0, static_cast<std::uint8_t>(left ? 75 : 77)});
      slot = left ? (slot + kSlots - 1) % kSlots : (slot + 1) % kSlots;
    } else if (roll < 18) {
      press({'0'});
      for (int digits : answers(slot)) {
        for (int d = 0; d < 1 + static_cast<int>(random() % digits); ++d) {
          press({static_cast<std::uint8_t>('0' + random() % 10)});
        }
        press({'\r'});
      }
    } else {
      press({'.'});
    }
  }
  script.push_back('\r');
  return script;
}

// The window's title is made only where one is seen; this backend says it
// shows one, as the window does, so the title's facts are gathered before
// every key and its text made whenever they change.
class TitledHeadless final : public platform::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void set_title(std::string_view) override {}
  bool shows_title() const override { return true; }
};

template <typename Backend>
void BM_EditorKeys(benchmark::State& state) {
  pictures::backimg = patterned_table(pictures::kBackBytes, 1);
  pictures::itemimg = patterned_table(pictures::kItemBytes, 2);
  rounds::ClearRound();
  const auto back_script = editor_script(kKeysPerEditor, background_answer_digits, 11);
  const auto item_script = editor_script(kKeysPerEditor, item_answer_digits, 12);
  for (auto _ : state) {
    platform::install(std::make_unique<Backend>(back_script));
    editors::EditBack();
    platform::install(std::make_unique<Backend>(item_script));
    editors::EditItem();
    benchmark::DoNotOptimize(platform::screen().bits().data());
  }
  state.SetItemsProcessed(state.iterations() * 2 * (kKeysPerEditor + 1));
  state.counters["keys_per_second"] =
      benchmark::Counter(static_cast<double>(2 * (kKeysPerEditor + 1)),
                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EditorKeys<platform::HeadlessBackend>)->Name("BM_EditorKeys")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorKeys<TitledHeadless>)->Name("BM_EditorKeysTitled")->Unit(benchmark::kMillisecond);

}  // namespace
