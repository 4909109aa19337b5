// roundtool's maps of Tiled in memory: writing, reading back and the two
// tileset pictures, for a round of random bytes (the largest map a round
// makes) and the empty round.
#include <benchmark/benchmark.h>

#ifdef ROUNDEDIT_BENCH_ROUNDTOOL

#include <random>
#include <span>
#include <string>

#include "json_document.h"
#include "pictures/pictures.h"
#include "tiled_map.h"
#include "tiled_tilesets.h"

namespace {

using roundtool::MapFormat;

// Seed 0 gives the zero-initialised round before any generator exists; any other seed gives the
// same bytes on every run, so timings compare like with like.
rounds::RoundData round_of_seed(unsigned seed) {
  rounds::RoundData round{};
  if (seed == 0) return round;
  std::mt19937 random(seed);
  std::array<std::uint8_t, rounds::kRoundFileBytes> bytes{};
  // Each draw is 32 bits wide and the cast keeps only its low eight.
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  rounds::ApplyRoundBytes(bytes, round);
  return round;
}

// The span borrows the string's storage without copying, so the string must outlive each use of
// the span.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void BM_MapText(benchmark::State& state) {
  const rounds::RoundData round = round_of_seed(static_cast<unsigned>(state.range(0)));
  // The argument is cast straight to the enum, so the enum's numbering has to agree with the "tmx"
  // label, 1 meaning TMX.
  const auto format = static_cast<MapFormat>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(roundtool::map_text(round, format));
}
// The product makes four runs: seeds 0 and 7, each in both formats.
BENCHMARK(BM_MapText)->ArgsProduct({{0, 7}, {0, 1}})->ArgNames({"seed", "tmx"});

void BM_MapRead(benchmark::State& state) {
  const auto format = static_cast<MapFormat>(state.range(1));
  // Written once before the loop, so that only reading is timed.
  const std::string text = roundtool::map_text(round_of_seed(static_cast<unsigned>(state.range(0))), format);
  for (auto _ : state) {
    // TMJ needs a parsed document first, while TMX is read from the raw bytes; both end in the
    // same map type.
    const roundtool::TiledMap map = format == MapFormat::kTmj
                                        ? roundtool::read_tmj(roundtool::parse_document(bytes_of(text)))
                                        : roundtool::read_tmx(bytes_of(text));
    benchmark::DoNotOptimize(roundtool::round_of_map(map));
  }
  // Throughput counts the bytes of map text, not of the round.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MapRead)->ArgsProduct({{0, 7}, {0, 1}})->ArgNames({"seed", "tmx"});

void BM_TilesetPictures(benchmark::State& state) {
  // 0x5A and 0xA5 are complements with four bits set each, so every glyph byte mixes both pixel
  // values.
  pictures::backimg.assign(pictures::kBackBytes, 0x5A);
  pictures::itemimg.assign(pictures::kItemBytes, 0xA5);
  for (auto _ : state) benchmark::DoNotOptimize(roundtool::tileset_pictures());
}
BENCHMARK(BM_TilesetPictures);

}  // namespace

#endif  // ROUNDEDIT_BENCH_ROUNDTOOL
