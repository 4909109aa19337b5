/*
 * Cuts, enlarges and draws one-bit pictures held as packed rows. screen_region copies whole bytes
 * out of a framebuffer, scaled works pixel by pixel, and put_picture turns the bits into a block
 * for putimage. Pixel coordinates are taken as given, so callers keep them inside the picture.
 */
#include "bit_image.h"
#include "platform/console/framebuffer.h"

#include <algorithm>

namespace roundtool {
namespace {

constexpr std::size_t kBlockHeaderBytes = 4;

}  // namespace

BitImage::BitImage(int width_px, int height_px)
    : width(width_px), height(height_px),
      bits(static_cast<std::size_t>((width_px + 7) / 8) * height_px, 0) {}

int BitImage::pixel(int x, int y) const { return (row(y)[x / 8] >> (7 - x % 8)) & 1; }

// Only turns a pixel on; a new picture starts all 0, so scaled need not write the dark ones.
void BitImage::set_pixel(int x, int y) {
  bits[static_cast<std::size_t>(y) * row_bytes() + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

BitImage screen_region(const platform::Framebuffer& screen, int left, int top, int right, int bottom) {
  BitImage picture(right - left + 1, bottom - top + 1);
  const std::size_t row_bytes = static_cast<std::size_t>(picture.row_bytes());
  // The last byte may carry screen pixels from beyond the right edge, which the mask clears. A
  // width of 13 uses 5 bits of it, mask 0xF8; a width of 16 uses all 8, mask 0xFF.
  const int bits_in_last_byte = (picture.width - 1) % 8 + 1;
  const auto last_byte_mask = static_cast<std::uint8_t>(0xFF << (8 - bits_in_last_byte));
  for (int y = 0; y < picture.height; ++y) {
    const auto from = screen.bits().begin() + (top + y) * platform::kRowBytes + left / 8;
    std::uint8_t* out = picture.bits.data() + static_cast<std::size_t>(y) * row_bytes;
    std::copy_n(from, row_bytes, out);
    out[row_bytes - 1] &= last_byte_mask;
  }
  return picture;
}

void put_picture(platform::Framebuffer& screen, const BitImage& picture, int x, int y) {
  std::vector<std::uint8_t> block(kBlockHeaderBytes);
  platform::write_block_header(block, picture.width, picture.height);
  block.insert(block.end(), picture.bits.begin(), picture.bits.end());
  screen.putimage(x, y, block, platform::kCopyPut);
}

BitImage scaled(const BitImage& picture, int factor) {
  if (factor == 1) return picture;
  BitImage big(picture.width * factor, picture.height * factor);
  for (int y = 0; y < big.height; ++y) {
    for (int x = 0; x < big.width; ++x) {
      // Integer division maps each square to its source: with factor 3, x 3 to 5 all read pixel 1.
      if (picture.pixel(x / factor, y / factor)) big.set_pixel(x, y);
    }
  }
  return big;
}

}  // namespace roundtool
