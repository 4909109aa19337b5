// Until the program keeps an unsaved-changes mark of its own, the page asks
// here whether leaving would lose the round: it would unless the round is
// the empty one or equals the first 931 bytes of a file in the working
// folder (a save or a load leaves it so). Plain C stdio and dirent: the C++
// file streams and std::filesystem would triple the size of the wasm.
#include <dirent.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "round/round_file.h"

namespace {

using RoundFileBytes = std::array<std::uint8_t, rounds::kRoundFileBytes>;

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
struct CloseFolder {
  void operator()(DIR* folder) const { ::closedir(folder); }
};

bool file_holds(const char* name, const RoundFileBytes& round) {
  const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(name, "rb"));
  if (!file) return false;
  RoundFileBytes bytes{};
  return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() && bytes == round;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int roundedit_round_is_kept() {
  const RoundFileBytes round = rounds::RoundBytes(rounds::rounddata);
  if (std::all_of(round.begin(), round.end(), [](std::uint8_t b) { return b == 0; })) return 1;
  const std::unique_ptr<DIR, CloseFolder> folder(::opendir("."));
  if (!folder) return 0;
  while (const dirent* entry = ::readdir(folder.get())) {
    if (entry->d_type == DT_REG && file_holds(entry->d_name, round)) return 1;
  }
  return 0;
}
