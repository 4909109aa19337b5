#include "platform/framebuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/font8x8.h"

namespace platform {
namespace {

int floor_div8(int v) { return v >= 0 ? v / 8 : -((7 - v) / 8); }

bool on_screen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// The bits of screen byte `b` (pixels 8b..8b+7) that lie within [x0, x1].
std::uint8_t span_mask(int b, int x0, int x1) {
  const int lo = std::max(x0 - 8 * b, 0);
  const int hi = std::min(x1 - 8 * b, 7);
  if (lo > hi) return 0;
  return static_cast<std::uint8_t>((0xFFu >> lo) & (0xFFu << (7 - hi)));
}

// Text only sets pixels: an operation the put-image callers never use.
constexpr int kOrPut = 2;

void apply(std::uint8_t& dst, std::uint8_t value, std::uint8_t mask, int op) {
  if (op == kOrPut) {
    dst |= value & mask;
  } else if (op == kXorPut) {
    dst ^= value & mask;
  } else {
    dst = static_cast<std::uint8_t>((dst & ~mask) | (value & mask));
  }
}

struct BlockHeader {
  int width;
  int height;
  int row_bytes;
  int rows_held;
};

BlockHeader read_header(std::span<const std::uint8_t> block) {
  if (block.size() < 4) return {0, 0, 0, 0};
  const int width = (block[0] | block[1] << 8) + 1;
  const int height = (block[2] | block[3] << 8) + 1;
  const int row_bytes = (width + 7) / 8;
  const int rows_held = static_cast<int>((block.size() - 4) / row_bytes);
  return {width, height, row_bytes, std::min(height, rows_held)};
}

void write_header(std::span<std::uint8_t> block, int width, int height) {
  block[0] = static_cast<std::uint8_t>((width - 1) & 0xFF);
  block[1] = static_cast<std::uint8_t>((width - 1) >> 8);
  block[2] = static_cast<std::uint8_t>((height - 1) & 0xFF);
  block[3] = static_cast<std::uint8_t>((height - 1) >> 8);
}

// Puts `width` pixels of one block row at screen column x of `row`.
void blit_row(std::uint8_t* row, int x, const std::uint8_t* src, int width, int op) {
  const int x0 = std::max(x, 0);
  const int x1 = std::min(x + width - 1, kScreenWidth - 1);
  if (x0 > x1) return;
  const int first = floor_div8(x);
  const int shift = x - 8 * first;
  const int row_bytes = (width + 7) / 8;
  if (shift == 0 && x0 == x && x1 == x + width - 1 && width % 8 == 0) {
    if (op == kCopyPut) {
      std::memcpy(row + first, src, row_bytes);
    } else if (op == kOrPut) {
      for (int j = 0; j < row_bytes; ++j) row[first + j] |= src[j];
    } else {
      for (int j = 0; j < row_bytes; ++j) row[first + j] ^= src[j];
    }
    return;
  }
  for (int j = 0; j < row_bytes; ++j) {
    const int b = first + j;
    if (b >= 0 && b < kRowBytes) {
      const auto mask = static_cast<std::uint8_t>((0xFFu >> shift) & span_mask(b, x0, x1));
      apply(row[b], static_cast<std::uint8_t>(src[j] >> shift), mask, op);
    }
    if (shift != 0 && b + 1 >= 0 && b + 1 < kRowBytes) {
      const auto mask =
          static_cast<std::uint8_t>((0xFFu << (8 - shift)) & span_mask(b + 1, x0, x1));
      apply(row[b + 1], static_cast<std::uint8_t>(src[j] << (8 - shift)), mask, op);
    }
  }
}

// Eight screen pixels from column x on, the leftmost in the top bit; pixels
// off the screen read as black.
std::uint8_t read8(const std::uint8_t* row, int x) {
  if (x >= 0 && x + 7 < kScreenWidth) {
    const int b = x / 8;
    const int shift = x % 8;
    const unsigned pair = row[b] << 8 | (b + 1 < kRowBytes ? row[b + 1] : 0u);
    return static_cast<std::uint8_t>(pair >> (8 - shift));
  }
  std::uint8_t v = 0;
  for (int i = 0; i < 8; ++i) {
    const int px = x + i;
    if (px >= 0 && px < kScreenWidth && (row[px / 8] & (0x80 >> (px % 8)))) {
      v |= static_cast<std::uint8_t>(0x80 >> i);
    }
  }
  return v;
}

}  // namespace

int Framebuffer::pixel(int x, int y) const {
  if (!on_screen(x, y)) return 0;
  return (bits_[y * kRowBytes + x / 8] >> (7 - x % 8)) & 1;
}

void Framebuffer::set_pixel(int x, int y, int colour) {
  if (!on_screen(x, y)) return;
  auto& byte = bits_[y * kRowBytes + x / 8];
  const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
  byte = colour ? (byte | bit) : (byte & ~bit);
  ++generation_;
}

void Framebuffer::clear() {
  bits_.fill(0);
  fill_colour_ = 1;
  write_mode_ = kCopyLines;
  ++generation_;
}

void Framebuffer::setfillstyle(int pattern, int colour) {
  // Pattern 0 is the empty fill, which paints in the background colour.
  fill_colour_ = (pattern == 0) ? 0 : (colour != 0);
}

void Framebuffer::setwritemode(int mode) { write_mode_ = (mode == kXorLines) ? kXorLines : kCopyLines; }

void Framebuffer::fill_span(int y, int x0, int x1, int colour) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kScreenWidth - 1);
  if (y < 0 || y >= kScreenHeight || x0 > x1) return;
  std::uint8_t* row = &bits_[y * kRowBytes];
  for (int b = x0 / 8; b <= x1 / 8; ++b) {
    apply(row[b], colour ? 0xFF : 0x00, span_mask(b, x0, x1), kCopyPut);
  }
}

void Framebuffer::bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int y0 = std::max(top, 0);
  const int y1 = std::min(bottom, kScreenHeight - 1);
  for (int y = y0; y <= y1; ++y) fill_span(y, left, right, fill_colour_);
  ++generation_;
}

void Framebuffer::flip_pixel(int x, int y) {
  if (on_screen(x, y)) bits_[y * kRowBytes + x / 8] ^= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

void Framebuffer::plot_line_pixel(int x, int y) {
  if (write_mode_ == kXorLines) {
    flip_pixel(x, y);
  } else if (on_screen(x, y)) {
    bits_[y * kRowBytes + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
}

void Framebuffer::rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Each outline pixel is visited once, so an XOR outline drawn twice leaves
  // the screen as it was, corners included.
  for (int x = left; x <= right; ++x) plot_line_pixel(x, top);
  if (bottom != top) {
    for (int x = left; x <= right; ++x) plot_line_pixel(x, bottom);
  }
  for (int y = top + 1; y < bottom; ++y) {
    plot_line_pixel(left, y);
    if (right != left) plot_line_pixel(right, y);
  }
  ++generation_;
}

void Framebuffer::outtextxy(int x, int y, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = font_glyph(static_cast<unsigned char>(text[i]));
    const int cx = x + 8 * static_cast<int>(i);
    for (int r = 0; r < 8; ++r) {
      if (y + r < 0 || y + r >= kScreenHeight) continue;
      blit_row(&bits_[(y + r) * kRowBytes], cx, &glyph[r], 8, kOrPut);
    }
  }
  ++generation_;
}

std::size_t Framebuffer::imagesize(int left, int top, int right, int bottom) {
  const int width = std::abs(right - left) + 1;
  const int height = std::abs(bottom - top) + 1;
  return 4 + static_cast<std::size_t>((width + 7) / 8) * height;
}

void Framebuffer::getimage(int left, int top, int right, int bottom,
                           std::span<std::uint8_t> block) const {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (block.size() < imagesize(left, top, right, bottom)) return;
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  const int row_bytes = (width + 7) / 8;
  write_header(block, width, height);
  const auto tail = static_cast<std::uint8_t>(0xFFu << ((8 - width % 8) % 8));
  for (int r = 0; r < height; ++r) {
    std::uint8_t* out = &block[4 + static_cast<std::size_t>(r) * row_bytes];
    const int y = top + r;
    if (y < 0 || y >= kScreenHeight) {
      std::memset(out, 0, row_bytes);
      continue;
    }
    const std::uint8_t* row = &bits_[y * kRowBytes];
    for (int j = 0; j < row_bytes; ++j) out[j] = read8(row, left + 8 * j);
    out[row_bytes - 1] &= tail;
  }
}

void Framebuffer::putimage(int x, int y, std::span<const std::uint8_t> block, int op) {
  const BlockHeader h = read_header(block);
  for (int r = 0; r < h.rows_held; ++r) {
    if (y + r < 0 || y + r >= kScreenHeight) continue;
    blit_row(&bits_[(y + r) * kRowBytes], x, &block[4 + static_cast<std::size_t>(r) * h.row_bytes],
             h.width, op == kXorPut ? kXorPut : kCopyPut);
  }
  ++generation_;
}

}  // namespace platform
