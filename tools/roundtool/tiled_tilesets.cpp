#include "tiled_tilesets.h"

#include "bit_image.h"
#include "platform/console/services.h"
#include "png_image.h"
#include "round/grid.h"
#include "round/round_view.h"
#include "tiled_map.h"

namespace roundtool {
namespace {

// Any cell whose column of pictures lies wholly on the screen.
constexpr int kDrawColumn = 0;
constexpr int kDrawRow = 3;
constexpr int kCellLeft = rounds::cell_x(kDrawColumn);
constexpr int kCellTop = rounds::upper_block_y(kDrawRow);

using Draw = void (*)(std::uint8_t code);

void draw_tile(std::uint8_t code) { rounds::DrawTile(kCellLeft, rounds::cell_y(kDrawRow), code); }
void draw_item(std::uint8_t code) { rounds::DrawItem(kCellLeft, kCellTop, code); }

// The cell's rectangle after `draw` on a ground of `ground` (0 or 1).
BitImage drawn_on(int ground, Draw draw, std::uint8_t code, int height) {
  platform::Framebuffer& screen = platform::screen();
  screen.setfillstyle(platform::kSolidFill, ground);
  screen.bar(kCellLeft, kCellTop, kCellLeft + kTiledTileWidth - 1, kCellTop + height - 1);
  draw(code);
  return screen_region(screen, kCellLeft, kCellTop, kCellLeft + kTiledTileWidth - 1, kCellTop + height - 1);
}

// A pixel belongs to the picture where drawing over white and over black
// leaves the same: the view drew it. Whole bytes at a time, since most
// codes draw nothing.
void put_tile(std::vector<std::uint8_t>& pixels, Draw draw, int code, int height) {
  const BitImage on_black = drawn_on(0, draw, static_cast<std::uint8_t>(code), height);
  const BitImage on_white = drawn_on(1, draw, static_cast<std::uint8_t>(code), height);
  const int left = code % kTilesetColumns * kTiledTileWidth;
  const int top = code / kTilesetColumns * height;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* out = &pixels[static_cast<std::size_t>(top + y) * kTilesetColumns * kTiledTileWidth + left];
    for (int byte = 0; byte < kTiledTileWidth / 8; ++byte) {
      const std::uint8_t black = on_black.row(y)[byte];
      const auto drawn = static_cast<std::uint8_t>(~(black ^ on_white.row(y)[byte]));
      for (int bit = 0; drawn != 0 && bit < 8; ++bit) {
        const int mask = 0x80 >> bit;
        if (drawn & mask) out[byte * 8 + bit] = (black & mask) ? kOpaqueWhite : kOpaqueBlack;
      }
    }
  }
}

std::vector<std::uint8_t> tileset_png(Draw draw, int height) {
  const int width = kTilesetColumns * kTiledTileWidth;
  const int rows = kTilesetCodes / kTilesetColumns;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * rows * height, kTransparent);
  for (int code = 0; code < kTilesetCodes; ++code) put_tile(pixels, draw, code, height);
  return encode_transparent_png(width, rows * height, pixels);
}

}  // namespace

TilesetPictures tileset_pictures() {
  TilesetPictures pictures{tileset_png(draw_tile, kTiledTileHeight), tileset_png(draw_item, kItemPictureSize)};
  platform::screen().clear();
  return pictures;
}

}  // namespace roundtool
