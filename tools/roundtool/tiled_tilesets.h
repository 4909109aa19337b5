// The two tileset pictures of a Tiled map, drawn by the round view from the
// glyph tables in pictures::backimg and pictures::itemimg.
#pragma once

#include <cstdint>
#include <vector>

namespace roundtool {

struct TilesetPictures {
  std::vector<std::uint8_t> back_png;   // 16 x 16 tiles of 32 x 56: tile k is what code k draws in a cell
  std::vector<std::uint8_t> items_png;  // 16 x 16 tiles of 32 x 32: item k as the editor draws it
};

// What the view leaves undrawn is transparent, so that a code that draws
// nothing is an empty tile and an item without a picture shows the tile
// under it.
TilesetPictures tileset_pictures();

}  // namespace roundtool
