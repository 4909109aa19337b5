// The 640 x 400 two-colour screen as a one-bit framebuffer in memory, with
// the drawing operations of the old graphics library the editor was made for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 400;
inline constexpr int kRowBytes = kScreenWidth / 8;

inline constexpr int kSolidFill = 1;
inline constexpr int kCopyPut = 0;
inline constexpr int kXorPut = 1;
inline constexpr int kCopyLines = 0;
inline constexpr int kXorLines = 1;

// The 4-byte header of an image block: width - 1 and height - 1 as
// little-endian 16-bit words. `block` holds at least 4 bytes.
void write_block_header(std::span<std::uint8_t> block, int width, int height);

// Rows top first, kRowBytes bytes a row, the most significant bit the
// leftmost pixel, 1 = white: the same layout as an image block's body.
class Framebuffer {
 public:
  Framebuffer() = default;

  int pixel(int x, int y) const;
  void set_pixel(int x, int y, int colour);
  std::span<const std::uint8_t> bits() const { return bits_; }
  std::span<std::uint8_t> bits() { return bits_; }
  // Grows by one with every operation that may have changed a pixel, so a
  // presenter can tell whether there is anything new to show.
  std::uint64_t generation() const { return generation_; }
  void clear();

  void setfillstyle(int pattern, int colour);
  void setwritemode(int mode);
  // Both corners included; arguments in any order; clipped to the screen.
  void bar(int left, int top, int right, int bottom);
  // One-pixel outline in colour 1; in XOR write mode every outline pixel is
  // flipped exactly once, corners included.
  void rectangle(int left, int top, int right, int bottom);
  // Sets only the pixels of the 8 x 8 glyphs, in colour 1.
  void outtextxy(int x, int y, std::string_view text);

  // Bytes that an image block of the rectangle needs: a 4-byte header
  // (width - 1, height - 1, little-endian 16-bit words) and the rows.
  static std::size_t imagesize(int left, int top, int right, int bottom);
  // Pixels outside the screen read as black.
  void getimage(int left, int top, int right, int bottom,
                std::span<std::uint8_t> block) const;
  // op kCopyPut replaces every pixel of the block's rectangle, kXorPut flips
  // where the block has a 1 bit. Clipped to the screen; a block shorter than
  // its header claims draws only the rows it holds.
  void putimage(int x, int y, std::span<const std::uint8_t> block, int op);

 private:
  void fill_span(int y, int x0, int x1, int colour);
  // A horizontal line in colour 1, by the write mode.
  void line_span(int y, int x0, int x1);
  void flip_pixel(int x, int y);
  void plot_line_pixel(int x, int y);

  std::array<std::uint8_t, kRowBytes * kScreenHeight> bits_{};
  int fill_colour_ = 1;
  int write_mode_ = kCopyLines;
  std::uint64_t generation_ = 0;
};

}  // namespace platform
