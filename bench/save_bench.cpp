// A replace save of one round in folders of 10, 10 000 and 100 000 files,
// beside the least any safe replace can do (open, write, fsync, close,
// rename, fsync of the folder): the save must cost the same in a folder of
// any size, and not much more than that least.
//
// The folders go below ROUNDEDIT_BENCH_DIR when it is set (a tmpfs such as
// /dev/shm, or an ext4 folder), else the system's temporary folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kRound(931, 7);

fs::path bench_root() {
  const char* chosen = std::getenv("ROUNDEDIT_BENCH_DIR");
  return chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path();
}

// A folder holding `count` files of other names besides round.1, removed
// at the end.
class CrowdedFolder {
 public:
  explicit CrowdedFolder(std::int64_t count) {
    std::string pattern = (bench_root() / "save-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    path_ = pattern;
    for (std::int64_t i = 1; i < count; ++i) {
      ::close(::open((path_ / ("other." + std::to_string(i))).c_str(), O_WRONLY | O_CREAT, 0644));
    }
    ok_ = platform::file_system().save(round(), [](platform::ByteSink& sink) {
      return sink.write(kRound);
    }) == platform::SaveResult::kSaved;
  }
  ~CrowdedFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  CrowdedFolder(const CrowdedFolder&) = delete;
  CrowdedFolder& operator=(const CrowdedFolder&) = delete;

  bool ok() const { return ok_; }
  std::string round() const { return (path_ / "round.1").string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool ok_ = false;
};

void BM_ReplaceSave(benchmark::State& state) {
  const CrowdedFolder folder(state.range(0));
  if (!folder.ok()) {
    state.SkipWithError("no folder");
    return;
  }
  const std::string name = folder.round();
  for (auto _ : state) {
    const auto result =
        platform::file_system().save(name, [](platform::ByteSink& sink) { return sink.write(kRound); });
    if (result != platform::SaveResult::kSaved) {
      state.SkipWithError("save failed");
      break;
    }
  }
}
BENCHMARK(BM_ReplaceSave)->Arg(10)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The least a replace that survives a crash does: eight system calls.
void BM_BareReplace(benchmark::State& state) {
  const CrowdedFolder folder(state.range(0));
  if (!folder.ok()) {
    state.SkipWithError("no folder");
    return;
  }
  const std::string name = folder.round();
  const std::string temp = (folder.path() / ".round.1.new").string();
  const std::string folder_name = folder.path().string();
  for (auto _ : state) {
    const int file = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = ::write(file, kRound.data(), kRound.size()) == static_cast<ssize_t>(kRound.size()) &&
                         ::fsync(file) == 0;
    const bool renamed = ::close(file) == 0 && written && ::rename(temp.c_str(), name.c_str()) == 0;
    const int dir = ::open(folder_name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!renamed || ::fsync(dir) != 0 || ::close(dir) != 0) {
      state.SkipWithError("bare replace failed");
      break;
    }
  }
}
BENCHMARK(BM_BareReplace)->Arg(10)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
