// The test command's search: COUNT inputs made from the kept ones by
// mutations drawn from SEED, the same bytes on every machine (the raw
// numbers of std::mt19937_64 are the standard's; no distribution, whose
// results a library chooses, is used). Unlike libFuzzer's own search, what
// comes next never depends on what the last input covered, so no machine's
// difference can steer it.
//   fuzz_fixed_inputs SEED COUNT MAX_LEN OUT_FOLDER INPUT...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class Draws {
 public:
  explicit Draws(std::uint64_t seed) : engine_(seed) {}
  // 0 .. bound - 1; 0 for a bound of 0.
  std::size_t below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(engine_() % bound); }
  std::uint8_t byte() { return static_cast<std::uint8_t>(engine_()); }

 private:
  std::mt19937_64 engine_;
};

// Bytes that take readers to their edges: the ends of a byte's range, the
// extended key's 0 and the codes behind it, digits, Enter.
constexpr std::uint8_t kTelling[] = {0, 1, 0x7f, 0x80, 0xfe, 0xff, 252, 253, 254, '0', '9', '\r', '-', '"', '{', '<'};

void mutate_once(Bytes& input, const std::vector<Bytes>& kept, Draws& draws) {
  const std::size_t at = draws.below(input.size() + 1);
  switch (draws.below(7)) {
    case 0:
      if (at < input.size()) input[at] ^= static_cast<std::uint8_t>(1u << draws.below(8));
      break;
    case 1:
      if (at < input.size()) input[at] = draws.byte();
      break;
    case 2:
      input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), kTelling[draws.below(std::size(kTelling))]);
      break;
    case 3: {
      const std::size_t count = std::min(draws.below(16) + 1, input.size() - std::min(at, input.size()));
      input.erase(input.begin() + static_cast<std::ptrdiff_t>(at), input.begin() + static_cast<std::ptrdiff_t>(at + count));
      break;
    }
    case 4: {  // a part of the input again, elsewhere
      if (input.empty()) break;
      const std::size_t from = draws.below(input.size());
      const std::size_t count = std::min(draws.below(64) + 1, input.size() - from);
      const Bytes part(input.begin() + static_cast<std::ptrdiff_t>(from),
                       input.begin() + static_cast<std::ptrdiff_t>(from + count));
      input.insert(input.begin() + static_cast<std::ptrdiff_t>(std::min(at, input.size())), part.begin(), part.end());
      break;
    }
    case 5: {  // the rest from another kept input
      const Bytes& other = kept[draws.below(kept.size())];
      const std::size_t from = draws.below(other.size() + 1);
      input.resize(std::min(at, input.size()));
      input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
      break;
    }
    default:
      input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), draws.byte());
      break;
  }
}

Bytes read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: fuzz_fixed_inputs SEED COUNT MAX_LEN OUT_FOLDER INPUT...\n");
    return 2;
  }
  Draws draws(std::strtoull(argv[1], nullptr, 10));
  const std::size_t count = std::strtoull(argv[2], nullptr, 10);
  const std::size_t max_len = std::strtoull(argv[3], nullptr, 10);
  const std::filesystem::path out(argv[4]);
  std::vector<std::string> names(argv + 5, argv + argc);
  // By file name, the folders' order kept for equal names: the same on
  // every machine, whatever order a folder lists its files in.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::filesystem::path(a).filename() < std::filesystem::path(b).filename();
  });
  std::vector<Bytes> kept;
  for (const std::string& name : names) kept.push_back(read_bytes(name));
  if (kept.empty()) return 0;
  for (std::size_t i = 0; i < count; ++i) {
    Bytes input = kept[draws.below(kept.size())];
    for (std::size_t step = draws.below(4) + 1; step > 0; --step) mutate_once(input, kept, draws);
    if (input.size() > max_len) input.resize(max_len);
    char name[32];
    std::snprintf(name, sizeof name, "fixed-%05zu", i);
    std::ofstream(out / name, std::ios::binary).write(reinterpret_cast<const char*>(input.data()),
                                                       static_cast<std::streamsize>(input.size()));
  }
  return 0;
}
