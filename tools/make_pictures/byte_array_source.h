// The C++ source that carries the picture files as byte arrays, for the
// library behind pictures/bundled_pictures.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace make_pictures {

struct PictureFiles {
  std::span<const std::uint8_t> title;
  std::span<const std::uint8_t> back;
  std::span<const std::uint8_t> item;
};

void write_bundled_source(const std::filesystem::path& path, const PictureFiles& files);

}  // namespace make_pictures
