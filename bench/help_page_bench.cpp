// The help page: opening and closing it in a headless replay through the
// editor's key loop, and each half on its own (the first opening, which
// draws the page, apart from the copies after it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "editors/background_editor.h"
#include "shell/help_keys.h"
#include "shell/help_page.h"
#include "pictures/pictures.h"
#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "round/round_file.h"

namespace {

constexpr int kOpenings = 2000;

void load_tables() {
  pictures::backimg.assign(pictures::kBackBytes, 0x5A);
  pictures::itemimg.assign(pictures::kItemBytes, 0xA5);
  rounds::ClearRound();
}

// F12 and a closing key, again and again, in the background editor.
void BM_HelpPageReplay(benchmark::State& state) {
  load_tables();
  std::vector<std::uint8_t> script;
  for (int i = 0; i < kOpenings; ++i) script.insert(script.end(), {0, 134, 'x'});
  script.push_back('\r');
  const shell::HelpKeys help_keys;
  for (auto _ : state) {
    platform::install(std::make_unique<platform::HeadlessBackend>(script));
    editors::EditBack();
    benchmark::DoNotOptimize(platform::screen().bits().data());
  }
  state.counters["per_open_and_close"] = benchmark::Counter(
      kOpenings, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HelpPageReplay)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each half timed alone; with `first`, every opening draws the page anew.
template <bool kOpen, bool kFirst>
void BM_HelpPageHalf(benchmark::State& state) {
  load_tables();
  platform::install(std::make_unique<platform::HeadlessBackend>(std::vector<std::uint8_t>{}));
  for (auto _ : state) {
    if (kFirst) shell::ForgetHelpPage();
    const Clock::time_point opened = Clock::now();
    const std::vector<std::uint8_t> covered = shell::OpenHelpPage();
    const Clock::time_point closing = Clock::now();
    shell::CloseHelpPage(covered);
    const Clock::time_point closed = Clock::now();
    state.SetIterationTime(kOpen ? seconds(closing - opened) : seconds(closed - closing));
  }
  shell::ForgetHelpPage();
}
BENCHMARK_TEMPLATE(BM_HelpPageHalf, true, false)->Name("BM_HelpPageOpen")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_HelpPageHalf, false, false)->Name("BM_HelpPageClose")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_HelpPageHalf, true, true)->Name("BM_HelpPageFirstOpen")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
