// The round view's full redraw and a round file's load and save.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pictures/pictures.h"
#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "round/file_layer.h"
#include "round/round_file.h"
#include "round/round_view.h"

namespace {

// Glyph tables as start-up leaves them: padded to the buffer sizes, every
// glyph a different pattern.
std::vector<std::uint8_t> patterned_table(std::size_t bytes, std::uint8_t seed) {
  std::vector<std::uint8_t> table(bytes);
  for (std::size_t i = 0; i < bytes; ++i) table[i] = static_cast<std::uint8_t>(i * 31 + seed);
  return table;
}

// Every cell holds a tile and an item; the tiles cycle through all the kinds
// the view draws (roads, ladder, bridge, wall), the items through 1..13.
void fill_every_cell() {
  constexpr std::uint8_t kTiles[] = {1, 2, 3, 4, 5, 7, 8, 9};
  int k = 0;
  for (auto& row : rounds::rounddata) {
    for (rounds::RoundCell& cell : row) {
      cell.back = kTiles[k % std::size(kTiles)];
      cell.item = static_cast<std::uint8_t>(1 + k % 13);
      ++k;
    }
  }
}

void install_headless_screen() {
  platform::install(std::make_unique<platform::HeadlessBackend>(std::span<const std::uint8_t>{}));
  pictures::backimg = patterned_table(pictures::kBackBytes, 0x11);
  pictures::itemimg = patterned_table(pictures::kItemBytes, 0x5A);
}

void BM_OutBackgroundFullRound(benchmark::State& state) {
  install_headless_screen();
  fill_every_cell();
  for (auto _ : state) {
    rounds::OutBackground();
    benchmark::DoNotOptimize(platform::screen().bits().data());
  }
  rounds::ClearRound();
}
BENCHMARK(BM_OutBackgroundFullRound);

// A private folder for the round file, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "round-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string file(const char* name) const { return (path_ / name).string(); }
  bool ok() const { return !path_.empty(); }

 private:
  std::filesystem::path path_;
};

// A full round saved once as "round.1" in `folder` (with a hard-linked twin
// when `twin`), so that every timed save goes over an existing file. False,
// with the benchmark skipped, when that fails.
bool first_round_saved(benchmark::State& state, const TempFolder& folder, bool twin) {
  const std::string name = folder.file("round.1");
  fill_every_cell();
  const bool ready =
      folder.ok() &&
      rounds::file_layer::save_round(name) == rounds::file_layer::SaveResult::kSaved &&
      (!twin || ::link(name.c_str(), folder.file("twin").c_str()) == 0);
  if (!ready) state.SkipWithError("no first save");
  return ready;
}

void BM_LoadAndSaveRoundFile(benchmark::State& state) {
  const TempFolder folder;
  if (!first_round_saved(state, folder, false)) return;
  const std::string name = folder.file("round.1");
  for (auto _ : state) {
    using rounds::file_layer::LoadResult;
    using rounds::file_layer::SaveResult;
    const bool loaded = rounds::file_layer::load_round(name) == LoadResult::kLoaded;
    const bool saved = rounds::file_layer::save_round(name) == SaveResult::kSaved;
    if (!loaded || !saved) {
      state.SkipWithError("load or save failed");
      break;
    }
  }
  rounds::ClearRound();
}
BENCHMARK(BM_LoadAndSaveRoundFile)->Unit(benchmark::kMicrosecond);

// One save over an existing round on each path: a file with one link is
// replaced (two syncs: the new file, then the folder), a hard-linked one is
// written in place (one sync).
void BM_SaveRoundFile(benchmark::State& state, bool in_place) {
  const TempFolder folder;
  if (!first_round_saved(state, folder, in_place)) return;
  const std::string name = folder.file("round.1");
  for (auto _ : state) {
    if (rounds::file_layer::save_round(name) != rounds::file_layer::SaveResult::kSaved) {
      state.SkipWithError("save failed");
      break;
    }
  }
  rounds::ClearRound();
}
BENCHMARK_CAPTURE(BM_SaveRoundFile, replace, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveRoundFile, in_place, true)->Unit(benchmark::kMicrosecond);

}  // namespace
