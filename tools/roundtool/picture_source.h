// The three picture files as the editor holds them, from an assets folder,
// with the bundled artwork for any file that folder does not have.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace roundtool {

struct PictureFile {
  std::string_view name;                      // "title", "back.fnt", "item.fnt"
  std::size_t limit_bytes;                    // what the editor reads at most
  std::span<const std::uint8_t> (*bundled)();
};

extern const PictureFile kTitleFile;
extern const PictureFile kBackFile;
extern const PictureFile kItemFile;
extern const std::array<const PictureFile*, 3> kPictureFiles;

// `limit_bytes` bytes: the file's first bytes, black where it is shorter.
// Throws ToolError for a file that exists but yields no byte, which the
// editor would refuse to start with, and when `assets` is no folder.
std::vector<std::uint8_t> load_picture(const std::filesystem::path& assets, const PictureFile& file);

// Fills pictures::backimg and pictures::itemimg.
void load_glyph_tables(const std::filesystem::path& assets);

}  // namespace roundtool
