// The editor's own 8 x 8 font for the printable ASCII characters.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// Eight rows, top first; the most significant bit is the leftmost pixel.
// Characters outside 32..126 have an empty glyph.
const std::array<std::uint8_t, 8>& font_glyph(unsigned char c);

}  // namespace platform
