// The three one-bit picture files and the drawing of one glyph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pictures {

inline constexpr std::size_t kTitleBytes = 32000;
inline constexpr std::size_t kBackBytes = 1000;
inline constexpr std::size_t kItemBytes = 2000;

inline constexpr int kTileWidth = 32;
inline constexpr int kTileHeight = 8;
inline constexpr int kItemWidth = 32;
inline constexpr int kItemHeight = 32;

// The glyph tables, allocated at start-up and released at shutdown. Bytes a
// short file did not reach are black.
extern std::vector<std::uint8_t> backimg;
extern std::vector<std::uint8_t> itemimg;

// Draws glyph `index` of `table`, width x height pixels (width a multiple of
// 8), with its top-left corner at (x, y), replacing every pixel of the
// rectangle. Bytes beyond the table's end read as black.
void PutFonts(int x, int y, int width, int height, int index, std::span<const std::uint8_t> table);

// Reads at most `limit` bytes of a picture file into a buffer of `limit`
// bytes; nullopt when the file cannot be opened or yields no byte.
std::optional<std::vector<std::uint8_t>> LoadPicture(const char* name, std::size_t limit);

// Whether glyph `index` of the given size lies wholly inside the table.
bool GlyphFits(std::size_t table_bytes, int width, int height, int index);

}  // namespace pictures
