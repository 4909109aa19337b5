// PNG files of one-bit pictures, through libpng.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bit_image.h"

namespace roundtool {

// A one-bit grey PNG; with `faint`, a two-bit palette PNG instead in
// which the black pixels under a 1 bit of `faint` are dark grey. Written
// unfiltered at zlib's fastest level: the pictures are mostly long runs.
std::vector<std::uint8_t> encode_png(const BitImage& pixels, const BitImage* faint = nullptr);

// Any PNG whose pixels are all opaque black or opaque white, of exactly the
// given size. Throws ToolError with the reason otherwise, worded to follow
// the file's name: "is 10 x 8 pixels, not 320 x 8", "is not a PNG image
// (...)", "has a pixel at (3, 2) that is neither black nor white ...".
BitImage decode_two_colour_png(std::span<const std::uint8_t> bytes, int width, int height);

}  // namespace roundtool
