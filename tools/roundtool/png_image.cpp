#include "png_image.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <string>

#include "tool_error.h"

namespace roundtool {
namespace {

constexpr int kGreyOneBit = 1;
constexpr int kPaletteTwoBits = 2;
constexpr std::uint8_t kWhiteIndex = 1;
constexpr std::uint8_t kFaintIndex = 2;
constexpr std::array<png_color, 3> kGridPalette{{{0, 0, 0}, {255, 255, 255}, {72, 72, 72}}};
// kTransparent, kOpaqueBlack, kOpaqueWhite.
constexpr std::array<png_color, 3> kTransparentPalette{{{0, 0, 0}, {0, 0, 0}, {255, 255, 255}}};
constexpr std::array<png_byte, 1> kTransparentAlpha{0};

struct PngLayout {
  int width;
  int height;
  int bit_depth;
  bool palette;
  std::size_t row_bytes;
  const std::uint8_t* rows;
  std::span<const png_color> colours = kGridPalette;
  std::span<const png_byte> alpha = {};
};

// libpng reports errors by longjmp; nothing here may throw through it.
void silent_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void silent_warning(png_structp, png_const_charp) {}

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  try {
    out->insert(out->end(), data, data + length);
  } catch (...) {
    png_error(png, "out of memory");
  }
}

void no_flush(png_structp) {}

bool write_png(const PngLayout& layout, std::vector<std::uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silent_error, silent_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, append_bytes, no_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
               layout.bit_depth, layout.palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (layout.palette) png_set_PLTE(png, info, layout.colours.data(), static_cast<int>(layout.colours.size()));
  if (!layout.alpha.empty()) {
    png_set_tRNS(png, info, layout.alpha.data(), static_cast<int>(layout.alpha.size()), nullptr);
  }
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_write_info(png, info);
  for (int y = 0; y < layout.height; ++y) png_write_row(png, layout.rows + y * layout.row_bytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Four pixels a byte, the leftmost in the high bits.
std::vector<std::uint8_t> two_bit_rows(int width, int height, std::span<const std::uint8_t> pixels,
                                       std::size_t row_bytes) {
  std::vector<std::uint8_t> rows(row_bytes * height, 0);
  const std::uint8_t* in = pixels.data();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* out = &rows[y * row_bytes];
    for (int x = 0; x < width; ++x, ++in) out[x / 4] |= static_cast<std::uint8_t>(*in << (6 - 2 * (x % 4)));
  }
  return rows;
}

// Two bits a pixel: white, faint or black.
std::vector<std::uint8_t> palette_rows(const BitImage& pixels, const BitImage& faint, std::size_t row_bytes) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      indices[static_cast<std::size_t>(y) * pixels.width + x] =
          pixels.pixel(x, y) ? kWhiteIndex : faint.pixel(x, y) ? kFaintIndex : 0;
    }
  }
  return two_bit_rows(pixels.width, pixels.height, indices, row_bytes);
}

std::string pixel_colour_error(int x, int y, const std::uint8_t* rgba) {
  std::string text = "has a pixel at (" + std::to_string(x) + ", " + std::to_string(y) +
                     ") that is neither black nor white (red, green, blue, alpha ";
  for (int channel = 0; channel < 4; ++channel) {
    text += std::to_string(rgba[channel]) + (channel < 3 ? ", " : ")");
  }
  return text + ": the pictures have two colours only";
}

// 0 for opaque black, 1 for opaque white, -1 for anything else.
int two_colour_value(const std::uint8_t* rgba) {
  const bool grey_opaque = rgba[0] == rgba[1] && rgba[1] == rgba[2] && rgba[3] == 255;
  if (!grey_opaque) return -1;
  if (rgba[0] == 0) return 0;
  return rgba[0] == 255 ? 1 : -1;
}

std::string size_text(unsigned width, unsigned height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

std::vector<std::uint8_t> encode_png(const BitImage& pixels, const BitImage* faint) {
  std::vector<std::uint8_t> out;
  out.reserve(pixels.bits.size() / 4 + 256);
  bool written = false;
  if (faint) {
    const std::size_t row_bytes = (static_cast<std::size_t>(pixels.width) + 3) / 4;
    const std::vector<std::uint8_t> rows = palette_rows(pixels, *faint, row_bytes);
    written = write_png({pixels.width, pixels.height, kPaletteTwoBits, true, row_bytes, rows.data()}, out);
  } else {
    written = write_png({pixels.width, pixels.height, kGreyOneBit, false,
                         static_cast<std::size_t>(pixels.row_bytes()), pixels.bits.data()}, out);
  }
  if (!written) throw ToolError("cannot encode the PNG image");
  return out;
}

struct GreyPngStream::Png {
  png_structp write = nullptr;
  png_infop info = nullptr;
  Sink sink;
  ~Png() { png_destroy_write_struct(&write, &info); }
};

namespace {

void sink_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* stream = static_cast<GreyPngStream::Sink*>(png_get_io_ptr(png));
  bool taken = false;
  try {
    taken = (*stream)(std::span<const std::uint8_t>(data, length));
  } catch (...) {
  }
  if (!taken) png_error(png, "cannot write");
}

}  // namespace

GreyPngStream::GreyPngStream(int width, int height, Sink sink) : png_(std::make_unique<Png>()) {
  png_->sink = std::move(sink);
  png_->write = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silent_error, silent_warning);
  if (png_->write) png_->info = png_create_info_struct(png_->write);
  if (!png_->write || !png_->info || setjmp(png_jmpbuf(png_->write))) {
    failed_ = true;
    return;
  }
  png_set_write_fn(png_->write, &png_->sink, sink_bytes, no_flush);
  png_set_IHDR(png_->write, png_->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The up filter turns the many rows a row of the sheet repeats into
  // zeros for zlib.
  png_set_filter(png_->write, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png_->write, Z_BEST_SPEED);
  png_set_compression_strategy(png_->write, Z_RLE);
  png_write_info(png_->write, png_->info);
}

GreyPngStream::~GreyPngStream() = default;

bool GreyPngStream::write_row(const std::uint8_t* row) {
  if (failed_) return false;
  if (setjmp(png_jmpbuf(png_->write))) {
    failed_ = true;
    return false;
  }
  png_write_row(png_->write, row);
  return true;
}

bool GreyPngStream::finish() {
  if (failed_) return false;
  if (setjmp(png_jmpbuf(png_->write))) {
    failed_ = true;
    return false;
  }
  png_write_end(png_->write, nullptr);
  return true;
}

std::vector<std::uint8_t> encode_transparent_png(int width, int height, std::span<const std::uint8_t> pixels) {
  const std::size_t row_bytes = (static_cast<std::size_t>(width) + 3) / 4;
  const std::vector<std::uint8_t> rows = two_bit_rows(width, height, pixels, row_bytes);
  std::vector<std::uint8_t> out;
  if (!write_png({width, height, kPaletteTwoBits, true, row_bytes, rows.data(), kTransparentPalette, kTransparentAlpha},
                 out)) {
    throw ToolError("cannot encode the PNG image");
  }
  return out;
}

BitImage decode_two_colour_png(std::span<const std::uint8_t> bytes, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    throw ToolError(std::string("is not a PNG image (") + image.message + ")");
  }
  if (image.width != static_cast<unsigned>(width) || image.height != static_cast<unsigned>(height)) {
    png_image_free(&image);
    throw ToolError("is " + size_text(image.width, image.height) + " pixels, not " +
                    size_text(width, height));
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    const std::string reason = image.message;
    png_image_free(&image);
    throw ToolError("is not a readable PNG image (" + reason + ")");
  }
  BitImage picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      const int value = two_colour_value(pixel);
      if (value < 0) throw ToolError(pixel_colour_error(x, y, pixel));
      if (value == 1) picture.set_pixel(x, y);
    }
  }
  return picture;
}

}  // namespace roundtool
