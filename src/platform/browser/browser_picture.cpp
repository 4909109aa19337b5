#include "platform/browser/browser_picture.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
constexpr std::size_t kPixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;

// The four canvas pixels of each half byte, high bit leftmost: a row is
// copied out of this table four pixels at a time instead of bit by bit,
// which the browser's first, unoptimised compilation of the code runs
// several times faster.
using FourPixels = std::array<std::uint32_t, 4>;
constexpr std::array<FourPixels, 16> kNibblePixels = [] {
  std::array<FourPixels, 16> table{};
  for (unsigned nibble = 0; nibble < 16; ++nibble) {
    for (unsigned bit = 0; bit < 4; ++bit) {
      table[nibble][bit] = ((nibble >> (3 - bit)) & 1) ? kCanvasWhite : kCanvasBlack;
    }
  }
  return table;
}();
}  // namespace

CanvasPicture::CanvasPicture() : pixels_(new std::uint32_t[kPixels]) {}

ChangedRows CanvasPicture::update(const Framebuffer& screen) {
  const std::span<const std::uint8_t> bits = screen.bits();
  ChangedRows rows;
  if (first_) {
    rows = {0, kScreenHeight - 1};
    first_ = false;
  } else {
    int first = 0;
    while (first < kScreenHeight && same_row(bits, first)) ++first;
    if (first == kScreenHeight) return rows;
    int last = kScreenHeight - 1;
    while (same_row(bits, last)) --last;
    rows = {first, last};
  }
  for (int y = rows.first; y <= rows.last; ++y) convert_row(bits, y);
  std::copy(bits.begin() + rows.first * kRowBytes, bits.begin() + (rows.last + 1) * kRowBytes,
            shown_.begin() + rows.first * kRowBytes);
  return rows;
}

std::span<const std::uint8_t> CanvasPicture::rgba() const {
  return {reinterpret_cast<const std::uint8_t*>(pixels_.get()), kPixels * sizeof pixels_[0]};
}

bool CanvasPicture::same_row(std::span<const std::uint8_t> bits, int y) const {
  return std::memcmp(bits.data() + y * kRowBytes, shown_.data() + y * kRowBytes, kRowBytes) == 0;
}

void CanvasPicture::convert_row(std::span<const std::uint8_t> bits, int y) {
  std::uint32_t* out = pixels_.get() + static_cast<std::size_t>(y) * kScreenWidth;
  for (const std::uint8_t value : bits.subspan(static_cast<std::size_t>(y) * kRowBytes, kRowBytes)) {
    std::memcpy(out, kNibblePixels[value >> 4].data(), sizeof(FourPixels));
    std::memcpy(out + 4, kNibblePixels[value & 0xF].data(), sizeof(FourPixels));
    out += 8;
  }
}

}  // namespace platform
