// Any bytes as a round file: read three ways onto a scrambled round, drawn,
// and saved again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "scratch_folder.h"
#include "screen_oracle.h"
#include "test_pictures.h"
#include "pictures/pictures.h"
#include "platform/files/file.h"
#include "platform/console/services.h"
#include "round/file_layer.h"
#include "round/round_file.h"
#include "round/round_view.h"

namespace fuzzcases {

using RoundFileBytes = std::array<std::uint8_t, rounds::kRoundFileBytes>;

// A round that differs from run to run but is the same for the same input,
// so a load that skips a field or a cell shows.
inline rounds::RoundData scrambled_round(std::span<const std::uint8_t> seed) {
  // Folds the seed in with 64-bit FNV-1a. An empty seed leaves the offset basis as the state, so
  // even an empty file gets a scrambled round and not a zero one.
  std::uint64_t state = 0xcbf29ce484222325ull;
  for (const std::uint8_t b : seed) state = (state ^ b) * 0x100000001b3ull;
  RoundFileBytes bytes{};
  for (std::uint8_t& b : bytes) {
    // One SplitMix64 step for each byte: the state advances by a fixed odd number, a mixed copy of
    // it gives the low byte, and the state itself stays unmixed.
    state += 0x9e3779b97f4a7c15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    b = static_cast<std::uint8_t>(z ^ (z >> 31));
  }
  rounds::RoundData round{};
  rounds::ApplyRoundBytes(bytes, round);
  return round;
}

// The short- and long-file rules: the file's first 931 bytes as far as they
// reach, the starting round's bytes after them.
inline RoundFileBytes loaded_bytes(const rounds::RoundData& start, std::span<const std::uint8_t> file) {
  // A 3-byte file replaces bytes 0 to 2 and keeps 3 to 930 of the start; of a 1000-byte file the
  // last 69 bytes are dropped. The smaller of the two sizes keeps the copy inside both buffers.
  RoundFileBytes bytes = rounds::RoundBytes(start);
  std::copy_n(file.begin(), std::min(file.size(), bytes.size()), bytes.begin());
  return bytes;
}

// Reads over what `round` already holds, so the caller passes a copy of the starting round and
// compares the bytes itself; the text returned here tells only of open and read errors.
inline std::string read_round_directly(const std::filesystem::path& path, rounds::RoundData& round) {
  platform::File stream = platform::File::open_to_read(path);
  if (!stream) return "the round file cannot be opened";
  return rounds::ReadRoundRecords(stream, round) ? ""
                                                 : "ReadRoundRecords reports a read error on a plain file";
}

// `round` must equal the global rounds::rounddata: OutBackground takes no argument, while the
// expected screen is painted from `round`.
inline std::string check_view(const rounds::RoundData& round) {
  const Bytes& back = test_back_table();
  const Bytes& item = test_item_table();
  pictures::backimg = back;
  pictures::itemimg = item;
  const Bytes& title = test_title();
  // With the title picture on the screen first, an area left uncleared or a stroke outside it
  // shows up as a difference. The expected screen has to be copied after this and before
  // OutBackground draws.
  std::copy(title.begin(), title.end(), platform::screen().bits().begin());
  Framebuffer expected = platform::screen();
  rounds::OutBackground();
  paint_round_view(expected, round, {back, item});
  const std::string difference = first_difference(platform::screen(), expected);
  return difference.empty() ? "" : "OutBackground: " + difference;
}

// save_round is given only a path, so the round must already have been loaded into the editor's
// global state.
inline std::string check_save(const std::filesystem::path& folder, const RoundFileBytes& expected) {
  const std::filesystem::path saved = folder / "saved.1";
  if (rounds::file_layer::save_round(saved.string()) != rounds::file_layer::SaveResult::kSaved) {
    return "save_round failed in a writable folder";
  }
  const auto bytes = read_file(saved);
  // The size is checked before the comparison below, which runs for the length of the saved bytes
  // and would read past `expected` if the file were longer.
  if (!bytes || bytes->size() != rounds::kRoundFileBytes) {
    return "the saved file holds " + std::to_string(bytes ? bytes->size() : 0) + " bytes, not 931";
  }
  return std::equal(bytes->begin(), bytes->end(), expected.begin()) ? ""
                                                                     : "the saved file differs from the loaded round";
}

// Made on the first call and kept until the program ends, so later cases overwrite the same files.
inline ScratchFolder& round_file_folder() {
  static ScratchFolder folder("fuzz-round-file");
  return folder;
}

// Empty when every check holds, else what broke.
inline std::string round_file_case(std::span<const std::uint8_t> file) {
  const std::filesystem::path& folder = round_file_folder().path();
  const std::filesystem::path input = folder / "input";
  write_file(input, file);
  const rounds::RoundData start = scrambled_round(file);
  const RoundFileBytes expected = loaded_bytes(start, file);

  rounds::RoundData applied = start;
  rounds::ApplyRoundBytes(file, applied);
  if (rounds::RoundBytes(applied) != expected) return "ApplyRoundBytes breaks the short- or long-file rule";

  rounds::RoundData read = start;
  if (std::string fault = read_round_directly(input, read); !fault.empty()) return fault;
  if (rounds::RoundBytes(read) != expected) return "ReadRoundRecords breaks the short- or long-file rule";

  // The global still holds the round of the case before; without this reset, the bytes after a
  // short file's end would not match `expected`.
  rounds::rounddata = start;
  if (rounds::file_layer::load_round(input.string()) != rounds::file_layer::LoadResult::kLoaded) {
    return "load_round fails on a plain file";
  }
  if (rounds::RoundBytes(rounds::rounddata) != expected) return "load_round breaks the short- or long-file rule";

  if (std::string fault = check_view(rounds::rounddata); !fault.empty()) return fault;
  return check_save(folder, expected);
}

}  // namespace fuzzcases
