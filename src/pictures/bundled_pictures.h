// The bundled artwork, built into a program: the same bytes that the build
// writes as the picture files "title", "back.fnt" and "item.fnt".
#pragma once

#include <cstdint>
#include <span>

namespace pictures {

std::span<const std::uint8_t> bundled_title();
std::span<const std::uint8_t> bundled_back();
std::span<const std::uint8_t> bundled_item();

}  // namespace pictures
