// Speed of the foundation: glyph and title drawing, a round-area fill and a
// whole headless run of the menus, all in-process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pictures/pictures.h"
#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Bytes that are neither all black nor all white, so no draw can take a
// shortcut on them.
Bytes patterned(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + (i >> 7));
  return bytes;
}

void install_headless(const std::string& script = {}) {
  const Bytes keys(script.begin(), script.end());
  platform::install(std::make_unique<platform::HeadlessBackend>(keys));
}

void BM_PutFontsTitle(benchmark::State& state) {
  install_headless();
  const Bytes title = patterned(pictures::kTitleBytes);
  for (auto _ : state) {
    pictures::PutFonts(0, 0, 640, 400, 0, title);
    benchmark::DoNotOptimize(platform::screen().bits().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PutFontsTitle);

// Item glyph 13 at x = 64 (byte-aligned, as every caller places it) and at
// x = 67 (three pixels off, the shifting path).
void BM_PutFontsItemGlyph(benchmark::State& state) {
  install_headless();
  const Bytes items = patterned(pictures::kItemBytes);
  const int x = static_cast<int>(state.range(0));
  for (auto _ : state) {
    pictures::PutFonts(x, 74, 32, 32, 13, items);
    benchmark::DoNotOptimize(platform::screen().bits().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PutFontsItemGlyph)->ArgName("x")->Arg(64)->Arg(67);

// The whole round area, 608 x 336 pixels.
void BM_BarRoundArea(benchmark::State& state) {
  install_headless();
  int colour = 0;
  for (auto _ : state) {
    platform::setfillstyle(platform::kSolidFill, colour);
    platform::bar(16, 18, 623, 353);
    colour ^= 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BarRoundArea);

// A work folder with the three picture files, made once for the replay.
class PictureFolder {
 public:
  PictureFolder() {
    std::string pattern = (fs::temp_directory_path() / "roundedit-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    write("title", patterned(pictures::kTitleBytes));
    write("back.fnt", patterned(320));
    write("item.fnt", patterned(1792));
  }
  ~PictureFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  void write(const char* name, const Bytes& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  fs::path path_;
};

// Walks every menu state many times (redisplays, sub-menus, the quit
// question declined, a refused second digit with Backspace) and finally
// confirms the quit.
std::string long_menu_script(int rounds) {
  const std::string walk =
      "5\r"        // main menu shown again
      "1\r7\r0\r"  // file menu, shown again, back
      "2\r9\r0\r"  // edit menu, shown again, back
      "0\r2\r1\r"  // quit question, shown again, declined
      "4\b3\r"     // a digit taken back
      "x\033\r6\r";  // refused keys, then an answer
  std::string script;
  for (int i = 0; i < rounds; ++i) script += walk;
  return script + "0\r0\r";
}

void BM_MenuReplayHeadless(benchmark::State& state) {
  ::unsetenv("ROUNDEDIT_LOG");
  ::unsetenv("ROUNDEDIT_SCREEN");
  const PictureFolder folder;
  const fs::path previous = fs::current_path();
  fs::current_path(folder.path());
  const std::string script = long_menu_script(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    install_headless(script);
    const int status = shell::RunProgram();
    if (status != 0) state.SkipWithError("the menu replay did not end with status 0");
  }
  fs::current_path(previous);
  state.counters["keys"] = benchmark::Counter(static_cast<double>(script.size()),
                                              benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MenuReplayHeadless)->ArgName("walks")->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
