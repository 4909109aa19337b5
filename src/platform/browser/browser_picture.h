// The 1-bit screen as the RGBA rows a canvas takes, converted only where it
// changed since the last picture. Plain C++, so that it is tested natively.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/console/framebuffer.h"

namespace platform {

inline constexpr std::uint32_t kCanvasWhite = 0xFFFFFFFF;  // RGBA bytes, alpha opaque
inline constexpr std::uint32_t kCanvasBlack = 0xFF000000;  // little-endian: A B G R

// The rows [first, last] that changed; empty when first > last.
struct ChangedRows {
  int first = 0;
  int last = -1;
  bool empty() const { return first > last; }
};

class CanvasPicture {
 public:
  CanvasPicture();

  // Converts the rows that differ from the last picture and remembers them.
  ChangedRows update(const Framebuffer& screen);
  // kScreenWidth x kScreenHeight pixels, 4 bytes each, top row first.
  std::span<const std::uint8_t> rgba() const;

 private:
  bool same_row(std::span<const std::uint8_t> bits, int y) const;
  void convert_row(std::span<const std::uint8_t> bits, int y);

  std::array<std::uint8_t, kRowBytes * kScreenHeight> shown_{};
  // Left unset until the first picture, which converts every row: filling
  // a megabyte first would only delay the page's first picture.
  std::unique_ptr<std::uint32_t[]> pixels_;
  bool first_ = true;
};

}  // namespace platform
