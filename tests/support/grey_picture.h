// A PNG file decoded with libpng as grey levels, for the tests of the
// tool's pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace e2e {

// 0 black to 255 white.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> grey;
  int at(int x, int y) const { return grey[static_cast<std::size_t>(y) * width + x]; }
};

std::optional<Picture> read_png(const std::filesystem::path& path);

}  // namespace e2e
