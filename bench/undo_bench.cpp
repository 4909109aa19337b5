// Undo and redo: one step at the level of the editor's keys (the key loop,
// the bytes and the drawing of the cell), one step of the history alone,
// and the heap a history of 1 000 steps takes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "editors/background_editor.h"
#include "editors/edit_history.h"
#include "pictures/pictures.h"
#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "round/round_changes.h"
#include "round/round_file.h"

namespace {

constexpr int kPlacements = 1000;
constexpr int kUndoRedoPairs = 20'000;
constexpr std::uint8_t kUndoKey = 26;
constexpr std::uint8_t kRedoKey = 25;

// Roads and then walls over the round, a move between each placement,
// then undo and redo in turn: nearly every key read is an undo or a redo.
std::vector<std::uint8_t> undo_script() {
  std::vector<std::uint8_t> script{0, 77};  // slot 1, a road
  for (int i = 0; i < kPlacements; ++i) {
    if (i == kPlacements / 2) {
      for (int slot = 1; slot < 8; ++slot) script.insert(script.end(), {0, 77});  // slot 8, a wall
    }
    script.insert(script.end(), {'0', static_cast<std::uint8_t>(i % 3 ? '6' : '2')});
  }
  for (int i = 0; i < kUndoRedoPairs; ++i) script.insert(script.end(), {kUndoKey, kRedoKey});
  script.push_back('\r');
  return script;
}

void BM_UndoRedoKeys(benchmark::State& state) {
  pictures::backimg.assign(pictures::kBackBytes, 0x5A);
  pictures::itemimg.assign(pictures::kItemBytes, 0xA5);
  const std::vector<std::uint8_t> script = undo_script();
  for (auto _ : state) {
    rounds::ClearRound();
    rounds::MarkRoundReplaced();
    platform::install(std::make_unique<platform::HeadlessBackend>(script));
    editors::EditBack();
    benchmark::DoNotOptimize(platform::screen().bits().data());
  }
  // An upper bound: the placements and moves count as undo steps here.
  state.counters["per_undo_or_redo_key"] = benchmark::Counter(
      2 * kUndoRedoPairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoRedoKeys)->Unit(benchmark::kMillisecond);

constexpr std::array<rounds::CellField, 2> kTileFields{&rounds::RoundCell::back,
                                                       &rounds::RoundCell::backmove};

void record_steps(editors::EditHistory& history, int steps) {
  for (int i = 0; i < steps; ++i) {
    const auto row = static_cast<std::uint8_t>(i % rounds::kRows);
    const auto column = static_cast<std::uint8_t>(i % rounds::kColumns);
    rounds::RoundCell& cell = rounds::rounddata[row][column];
    const rounds::RoundCell before = cell;
    cell.back = static_cast<std::uint8_t>(i % 10);
    history.Record({row, column, before, cell, false});
  }
}

void BM_HistoryUndoRedo(benchmark::State& state) {
  rounds::ClearRound();
  rounds::MarkRoundReplaced();
  editors::EditHistory history(kTileFields);
  record_steps(history, kPlacements);
  for (auto _ : state) {
    benchmark::DoNotOptimize(history.Undo());
    benchmark::DoNotOptimize(history.Redo());
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_HistoryUndoRedo);

// The heap in use before and after a history takes 1 000 steps.
void BM_HistoryMemory(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    rounds::ClearRound();
    rounds::MarkRoundReplaced();
    const std::size_t before = mallinfo2().uordblks;
    auto history = std::make_unique<editors::EditHistory>(kTileFields);
    record_steps(*history, kPlacements);
    bytes = static_cast<double>(mallinfo2().uordblks - before);
    benchmark::DoNotOptimize(history.get());
  }
  state.counters["bytes_for_1000_steps"] = bytes;
  state.counters["bytes_per_step"] = static_cast<double>(sizeof(editors::CellChange));
}
BENCHMARK(BM_HistoryMemory)->Iterations(10);

}  // namespace
