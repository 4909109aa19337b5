// PNG files of one-bit pictures, through libpng.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "bit_image.h"

namespace roundtool {

// A one-bit grey PNG; with `faint`, a two-bit palette PNG instead in
// which the black pixels under a 1 bit of `faint` are dark grey. Written
// unfiltered at zlib's fastest level: the pictures are mostly long runs.
std::vector<std::uint8_t> encode_png(const BitImage& pixels, const BitImage* faint = nullptr);

// An 8-bit grey PNG written a row at a time, each piece of the file handed
// to `sink` as soon as zlib makes it, so that a picture far larger than
// the memory can be written. A sink that returns false ends the writing:
// every later call returns false.
class GreyPngStream {
 public:
  using Sink = std::function<bool(std::span<const std::uint8_t>)>;
  GreyPngStream(int width, int height, Sink sink);
  ~GreyPngStream();
  GreyPngStream(const GreyPngStream&) = delete;
  GreyPngStream& operator=(const GreyPngStream&) = delete;

  // `width` bytes, 0 black to 255 white.
  bool write_row(const std::uint8_t* row);
  // After the last row.
  bool finish();

 private:
  struct Png;
  std::unique_ptr<Png> png_;
  bool failed_ = false;
};

// The pixels of an image of three colours, one byte each.
inline constexpr std::uint8_t kTransparent = 0;
inline constexpr std::uint8_t kOpaqueBlack = 1;
inline constexpr std::uint8_t kOpaqueWhite = 2;
// A two-bit palette PNG of `pixels`, row by row, with a transparent colour.
std::vector<std::uint8_t> encode_transparent_png(int width, int height, std::span<const std::uint8_t> pixels);

// Any PNG whose pixels are all opaque black or opaque white, of exactly the
// given size. Throws ToolError with the reason otherwise, worded to follow
// the file's name: "is 10 x 8 pixels, not 320 x 8", "is not a PNG image
// (...)", "has a pixel at (3, 2) that is neither black nor white ...".
BitImage decode_two_colour_png(std::span<const std::uint8_t> bytes, int width, int height);

}  // namespace roundtool
