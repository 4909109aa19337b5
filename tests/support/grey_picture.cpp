/*
 * Decodes in two libpng calls: the header sizes the buffer, the second fills it.
 */
#include "support/grey_picture.h"

#ifdef ROUNDTOOL_BINARY

#include <png.h>

namespace e2e {

std::optional<Picture> read_png(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Set between the calls: PNG_IMAGE_SIZE then counts one byte per pixel, as Picture::at indexes.
  image.format = PNG_FORMAT_GRAY;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.grey.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.grey.data(), 0, nullptr)) return std::nullopt;
  return picture;
}

}  // namespace e2e

#endif
