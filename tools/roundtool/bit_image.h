// One-bit pictures in the screen's own layout: rows top first, (width + 7)
// / 8 bytes a row, the most significant bit the leftmost pixel, 1 = white.
// Put onto a framebuffer with its put-image blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console/framebuffer.h"

namespace roundtool {

struct BitImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;

  BitImage() = default;
  BitImage(int width_px, int height_px);

  int row_bytes() const { return (width + 7) / 8; }
  const std::uint8_t* row(int y) const { return bits.data() + static_cast<std::size_t>(y) * row_bytes(); }
  int pixel(int x, int y) const;
  void set_pixel(int x, int y);
};

// The rectangle (left, top)-(right, bottom), both corners included, inside
// the screen and starting on a byte (left a multiple of 8): whole bytes of
// the screen's rows, as an image block's body holds them.
BitImage screen_region(const platform::Framebuffer& screen, int left, int top, int right, int bottom);
// Replaces the rectangle at (x, y) that the picture covers.
void put_picture(platform::Framebuffer& screen, const BitImage& picture, int x, int y);

// Every pixel as a square of factor x factor pixels.
BitImage scaled(const BitImage& picture, int factor);

}  // namespace roundtool
