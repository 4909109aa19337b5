// A Tiled world: a JSON file ("type": "world") that lists maps by file
// name, relative to the world's folder, each with its place and size in
// pixels, so that Tiled opens and shows them together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace roundtool {

struct WorldMap {
  std::string file_name;
  long long x = 0;
  long long y = 0;
  long long width = 0;
  long long height = 0;
};

// What a world may hold: more than any set of rounds, far less than would
// strain the memory or the time.
inline constexpr std::uint64_t kWorldBytes = 4 << 20;
inline constexpr std::size_t kMostWorldMaps = 10000;

std::string world_text(const std::vector<WorldMap>& maps);

// One entry of a world's list: its file name, or why it is none.
struct WorldEntry {
  std::string file_name;
  std::string refusal;  // empty for a file name to read
};

// The entries of a world's "maps". Throws ToolError for a document that is
// no world or lists more than kMostWorldMaps maps.
std::vector<WorldEntry> read_world(std::span<const std::uint8_t> bytes);

// Why a world's file name may not be read from its folder: empty, absolute,
// leading out of the folder by "..", or holding a control character; ""
// when it may.
std::string file_name_refusal(const std::string& file_name);

}  // namespace roundtool
