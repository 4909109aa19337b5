#include "platform/console/framebuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/console/font8x8.h"

namespace platform {
namespace {

int floor_div8(int v) { return v >= 0 ? v / 8 : -((7 - v) / 8); }

bool on_screen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// Text only sets pixels: an operation the put-image callers never use.
constexpr int kOrPut = 2;

template <int Op>
void merge(std::uint8_t& dst, std::uint8_t value, std::uint8_t mask) {
  if constexpr (Op == kOrPut) {
    dst |= value & mask;
  } else if constexpr (Op == kXorPut) {
    dst ^= value & mask;
  } else {
    dst = static_cast<std::uint8_t>((dst & ~mask) | (value & mask));
  }
}

// Where a source row of `width` pixels put at column x lands in a screen
// row, worked out once for all the rows of one drawing call.
struct RowPlan {
  int first;      // screen byte of the row's first pixel (may be off screen)
  int shift;      // pixels from that byte's left edge to the row's start
  int row_bytes;  // bytes of one source row
  int b0, b1;     // screen bytes touched, clipped
  std::uint8_t left_mask, right_mask;
};

std::optional<RowPlan> plan_row(int x, int width) {
  const int x0 = std::max(x, 0);
  const int x1 = std::min(x + width - 1, kScreenWidth - 1);
  if (x0 > x1) return std::nullopt;
  const int first = floor_div8(x);
  return RowPlan{first,
                 x - 8 * first,
                 (width + 7) / 8,
                 x0 / 8,
                 x1 / 8,
                 static_cast<std::uint8_t>(0xFFu >> (x0 % 8)),
                 static_cast<std::uint8_t>(0xFFu << (7 - x1 % 8))};
}

// The eight source pixels that fall on screen byte first + j. Bytes j - 1
// and j exist for every byte strictly between b0 and b1; at the two ends
// the missing neighbour reads as 0 (its pixels are masked off anyway).
// With no shift the byte before is shifted out entirely.
std::uint8_t source_byte(const std::uint8_t* src, const RowPlan& p, int j) {
  const unsigned here = j < p.row_bytes ? src[j] >> p.shift : 0u;
  const unsigned before = j > 0 ? src[j - 1] << (8 - p.shift) : 0u;
  return static_cast<std::uint8_t>(here | before);
}

template <int Op>
void blit_row(std::uint8_t* row, const std::uint8_t* src, const RowPlan& p) {
  if (p.shift == 0 && (p.left_mask & p.right_mask) == 0xFF) {
    // Whole source bytes onto whole screen bytes: glyphs in their slots.
    // A plain loop beats a library call for a glyph's few bytes; a long
    // row such as the title's is left to memcpy.
    const int count = p.b1 - p.b0 + 1;
    if (Op == kCopyPut && count > 16) {
      std::memcpy(row + p.b0, src + (p.b0 - p.first), static_cast<std::size_t>(count));
    } else {
      for (int b = p.b0; b <= p.b1; ++b) merge<Op>(row[b], src[b - p.first], 0xFF);
    }
    return;
  }
  if (p.b0 == p.b1) {
    merge<Op>(row[p.b0], source_byte(src, p, p.b0 - p.first), p.left_mask & p.right_mask);
    return;
  }
  merge<Op>(row[p.b0], source_byte(src, p, p.b0 - p.first), p.left_mask);
  for (int b = p.b0 + 1; b < p.b1; ++b) {
    const int j = b - p.first;
    merge<Op>(row[b], static_cast<std::uint8_t>(src[j] >> p.shift | src[j - 1] << (8 - p.shift)), 0xFF);
  }
  merge<Op>(row[p.b1], source_byte(src, p, p.b1 - p.first), p.right_mask);
}

// Puts `rows` source rows of `width` pixels, `stride` bytes apart, with
// their top-left pixel at (x, y), clipped to the screen.
template <int Op>
void blit_rows_as(std::uint8_t* bits, int x, int y, const std::uint8_t* src, std::size_t stride,
                  int width, int rows) {
  const auto plan = plan_row(x, width);
  if (!plan) return;
  const int r0 = std::max(0, -y);
  const int r1 = std::min(rows, kScreenHeight - y);
  for (int r = r0; r < r1; ++r) {
    blit_row<Op>(bits + (y + r) * kRowBytes, src + static_cast<std::size_t>(r) * stride, *plan);
  }
}

void blit_rows(std::uint8_t* bits, int x, int y, const std::uint8_t* src, std::size_t stride,
               int width, int rows, int op) {
  if (op == kOrPut) {
    blit_rows_as<kOrPut>(bits, x, y, src, stride, width, rows);
  } else if (op == kXorPut) {
    blit_rows_as<kXorPut>(bits, x, y, src, stride, width, rows);
  } else {
    blit_rows_as<kCopyPut>(bits, x, y, src, stride, width, rows);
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

void write_block_header(std::span<std::uint8_t> block, int width, int height) {
  block[0] = static_cast<std::uint8_t>((width - 1) & 0xFF);
  block[1] = static_cast<std::uint8_t>((width - 1) >> 8);
  block[2] = static_cast<std::uint8_t>((height - 1) & 0xFF);
  block[3] = static_cast<std::uint8_t>((height - 1) >> 8);
}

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

namespace {

// Applies `value` under the mask of the pixels x0..x1 of one screen row.
template <int Op>
void merge_span(std::uint8_t* row, int x0, int x1, std::uint8_t value) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kScreenWidth - 1);
  if (x0 > x1) return;
  const int b0 = x0 / 8;
  const int b1 = x1 / 8;
  const auto left_mask = static_cast<std::uint8_t>(0xFFu >> (x0 % 8));
  const auto right_mask = static_cast<std::uint8_t>(0xFFu << (7 - x1 % 8));
  if (b0 == b1) {
    merge<Op>(row[b0], value, left_mask & right_mask);
    return;
  }
  merge<Op>(row[b0], value, left_mask);
  for (int b = b0 + 1; b < b1; ++b) merge<Op>(row[b], value, 0xFF);
  merge<Op>(row[b1], value, right_mask);
}

}  // namespace

void Framebuffer::fill_span(int y, int x0, int x1, int colour) {
  if (y < 0 || y >= kScreenHeight) return;
  merge_span<kCopyPut>(&bits_[y * kRowBytes], x0, x1, colour ? 0xFF : 0x00);
}

void Framebuffer::line_span(int y, int x0, int x1) {
  if (y < 0 || y >= kScreenHeight) return;
  std::uint8_t* row = &bits_[y * kRowBytes];
  if (write_mode_ == kXorLines) {
    merge_span<kXorPut>(row, x0, x1, 0xFF);
  } else {
    merge_span<kOrPut>(row, x0, x1, 0xFF);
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
  line_span(top, left, right);
  if (bottom != top) line_span(bottom, left, right);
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
    blit_rows(bits_.data(), cx, y, glyph.data(), 1, 8, 8, kOrPut);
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
  write_block_header(block, width, height);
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
  if (h.rows_held > 0) {
    blit_rows(bits_.data(), x, y, block.data() + 4, static_cast<std::size_t>(h.row_bytes), h.width,
              h.rows_held, op == kXorPut ? kXorPut : kCopyPut);
  }
  ++generation_;
}

}  // namespace platform
