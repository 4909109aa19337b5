// Picture files of the editor's sizes whose glyphs all differ from each
// other and from their own inverse, so a glance at the screen tells them
// apart.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scratch_folder.h"
#include "pictures/pictures.h"

namespace fuzzcases {

// Byte j of row r of glyph k.
inline Bytes glyph_table(std::size_t table_bytes, int glyph_height, std::uint8_t salt) {
  Bytes table(table_bytes);
  const std::size_t glyph_bytes = static_cast<std::size_t>(4 * glyph_height);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto k = static_cast<unsigned>(i / glyph_bytes);
    const auto r = static_cast<unsigned>((i % glyph_bytes) / 4);
    const auto j = static_cast<unsigned>(i % 4);
    table[i] = static_cast<std::uint8_t>(salt ^ (0x1Du * (k + 1)) ^ (0x35u * r) ^ (0x47u * j));
  }
  return table;
}

// Diagonal stripes: nothing like a palette strip or a glyph.
inline Bytes striped_title() {
  Bytes title(pictures::kTitleBytes);
  for (std::size_t i = 0; i < title.size(); ++i) {
    const std::size_t row = i / 80;
    title[i] = static_cast<std::uint8_t>(0x0F << ((row + i) % 5));
  }
  return title;
}

// Made once: the fuzz cases use them on every run.
inline const Bytes& test_back_table() {
  static const Bytes table = glyph_table(pictures::kBackBytes, pictures::kTileHeight, 0x00);
  return table;
}
inline const Bytes& test_item_table() {
  static const Bytes table = glyph_table(pictures::kItemBytes, pictures::kItemHeight, 0xA5);
  return table;
}
inline const Bytes& test_title() {
  static const Bytes title = striped_title();
  return title;
}

}  // namespace fuzzcases
