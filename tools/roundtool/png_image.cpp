/*
 * Turns pictures into PNG bytes and back. Writing uses libpng's low-level calls, whose errors jump
 * instead of returning: write_png builds a whole image in memory from packed rows, while
 * GreyPngStream hands 8-bit grey rows to a sink as they come and remembers a failure. Reading
 * follows a fixed order: the size in the header is compared, check_data_size bounds what the data
 * unpacks to, and only then are the pixels decoded and reduced to bits. Encoding and decoding
 * refuse with ToolError, whereas the stream's calls answer false.
 */
#include "png_image.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "tool_error.h"

namespace roundtool {
namespace {

constexpr int kGreyOneBit = 1;
constexpr int kPaletteTwoBits = 2;
// These are places in kGridPalette and have to follow its order; black is place 0, which
// palette_rows writes as a plain 0.
constexpr std::uint8_t kWhiteIndex = 1;
constexpr std::uint8_t kFaintIndex = 2;
constexpr std::array<png_color, 3> kGridPalette{{{0, 0, 0}, {255, 255, 255}, {72, 72, 72}}};
// kTransparent, kOpaqueBlack, kOpaqueWhite.
constexpr std::array<png_color, 3> kTransparentPalette{{{0, 0, 0}, {0, 0, 0}, {255, 255, 255}}};
// One entry will do: PNG takes palette colours beyond the end of this list as opaque, so only
// index 0 is see-through.
constexpr std::array<png_byte, 1> kTransparentAlpha{0};

// What write_png needs to know of an image. The pointer and the spans are borrowed and must
// outlive the call. row_bytes has to be the (width * bit_depth + 7) / 8 bytes that libpng reads
// for a row, and `colours` counts only when `palette` is set.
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
// Without a handler of its own libpng prints warnings on standard error.
void silent_warning(png_structp, png_const_charp) {}

// Collects libpng's output in the vector given as its io pointer. An exception must not pass
// through libpng's C frames, so a failed insert becomes a png_error, which jumps back to
// write_png.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  try {
    out->insert(out->end(), data, data + length);
  } catch (...) {
    png_error(png, "out of memory");
  }
}

// Given although there is nothing to flush: for a null pointer libpng falls back on its own flush,
// which takes the io pointer for a FILE.
void no_flush(png_structp) {}

// On false `out` may hold the first part of an image, so the caller has to drop it.
bool write_png(const PngLayout& layout, std::vector<std::uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silent_error, silent_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 at first and non-zero when a libpng call further down fails, so it has to come
  // before them. Neither `png` nor `info` changes after this point, which is why both can still be
  // relied on after the jump, and no local here has a destructor that the jump would skip.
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
  // Zeros are needed, since the pixels are OR-ed in; they also fill the unused bits after the last
  // pixel of a row.
  std::vector<std::uint8_t> rows(row_bytes * height, 0);
  const std::uint8_t* in = pixels.data();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* out = &rows[y * row_bytes];
    // Pixel 5 goes to byte 1, shifted by 6 - 2 * 1 = 4, so a value of 2 adds 0x20. Values must be
    // 0 to 3, or they would spill into the pixel to the left.
    for (int x = 0; x < width; ++x, ++in) out[x / 4] |= static_cast<std::uint8_t>(*in << (6 - 2 * (x % 4)));
  }
  return rows;
}

// Two bits a pixel: white, faint or black.
std::vector<std::uint8_t> palette_rows(const BitImage& pixels, const BitImage& faint, std::size_t row_bytes) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      // White wins where a cell line crosses a lit pixel. `faint` has to cover at least the area
      // of `pixels`, since it is asked for the same coordinates.
      indices[static_cast<std::size_t>(y) * pixels.width + x] =
          pixels.pixel(x, y) ? kWhiteIndex : faint.pixel(x, y) ? kFaintIndex : 0;
    }
  }
  return two_bit_rows(pixels.width, pixels.height, indices, row_bytes);
}

// Starts with "has", as the other refusals start with a verb, because the caller puts the file's
// name in front.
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
  // A see-through pixel is refused even if its colour is pure black or white, since alpha has to
  // be 255.
  if (!grey_opaque) return -1;
  if (rgba[0] == 0) return 0;
  return rgba[0] == 255 ? 1 : -1;
}

std::string size_text(unsigned width, unsigned height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// ----- what the data of a PNG may unpack to -----

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t big_endian(const std::uint8_t* at) {
  // The bytes 00 00 02 80 give 2 * 256 + 128 = 640. The top byte is cast first because 0x80 or
  // more, shifted by 24 as an int, would not fit.
  return static_cast<std::uint32_t>(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3];
}

// Bytes of the unpacked rows of a picture `width` wide and `height` high
// of `bits` a pixel: a filter byte and the pixels of each row.
std::uint64_t rows_bytes(std::uint64_t width, std::uint64_t height, unsigned bits) {
  // An interlace pass without pixels has no rows at all, so it must not count filter bytes either.
  if (width == 0 || height == 0) return 0;
  // Bits are rounded up to whole bytes for each row: 640 x 400 at one bit gives 400 * (1 + 80) =
  // 32400.
  return height * (1 + (width * bits + 7) / 8);
}

// What the header says the image data unpacks to, Adam7's seven passes
// each counted as a picture of its own.
std::uint64_t unpacked_bytes(const std::uint8_t* header) {
  const std::uint64_t width = big_endian(header);
  const std::uint64_t height = big_endian(header + 4);
  const unsigned depth = header[8];
  const unsigned colour_type = header[9];
  // Colour type 2 is red, green and blue, 4 grey with alpha, 6 colour with alpha; grey and palette
  // images store one value a pixel.
  const unsigned channels = colour_type == 2 ? 3 : colour_type == 4 ? 2 : colour_type == 6 ? 4 : 1;
  const unsigned bits = depth * channels;
  // Byte 12 of the header is the interlace method; 0 means the rows simply follow one another.
  if (header[12] == 0) return rows_bytes(width, height, bits);
  struct Pass {
    int x0, y0, dx, dy;
  };
  // For each pass the first column and row it holds, then the steps to the next ones.
  constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::uint64_t total = 0;
  for (const Pass& pass : kAdam7) {
    // Rounds up: at a width of 10 the first pass has (10 - 0 + 8 - 1) / 8 = 2 columns, 0 and 8,
    // and the second, starting at 4, has 13 / 8 = 1. The comparison keeps the unsigned subtraction
    // from wrapping when the image ends before the pass begins.
    const std::uint64_t columns = width > static_cast<std::uint64_t>(pass.x0) ? (width - pass.x0 + pass.dx - 1) / pass.dx : 0;
    const std::uint64_t rows = height > static_cast<std::uint64_t>(pass.y0) ? (height - pass.y0 + pass.dy - 1) / pass.dy : 0;
    total += rows_bytes(columns, rows, bits);
  }
  return total;
}

// Unpacks the image data only as far as its header's picture reaches, so
// that a file of a few megabytes whose data unpacks to gigabytes (libpng
// would unpack it all to its end) is refused at once. A stream that is
// broken otherwise is left for libpng to tell.
class DataBound {
 public:
  // If zlib cannot start, ready_ stays false and take() lets the data through uncounted, leaving
  // the verdict to libpng.
  explicit DataBound(std::uint64_t limit) : limit_(limit) { ready_ = inflateInit(&stream_) == Z_OK; }
  ~DataBound() {
    if (ready_) inflateEnd(&stream_);
  }
  // zlib's state points back to the z_stream it was started with, so a copy could not be used or
  // ended properly.
  DataBound(const DataBound&) = delete;
  DataBound& operator=(const DataBound&) = delete;

  // False once the data has unpacked to more than the limit.
  bool take(const std::uint8_t* data, std::size_t size) {
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(size);
    // Called once for each IDAT chunk; the stream's state carries over between calls, because the
    // chunks together form one zlib stream. The unpacked bytes are only counted, and the next
    // round overwrites them.
    while (ready_ && !ended_ && stream_.avail_in > 0) {
      stream_.next_out = scratch_.data();
      stream_.avail_out = static_cast<uInt>(scratch_.size());
      const int result = inflate(&stream_, Z_NO_FLUSH);
      unpacked_ += scratch_.size() - stream_.avail_out;
      // Tested after each round of at most 65536 bytes, so the work goes no further than that past
      // the limit, however much more the data would unpack to.
      if (unpacked_ > limit_) return false;
      // Set by the regular end of the stream and by an error alike; later chunks then pass without
      // being unpacked.
      ended_ = result != Z_OK;
    }
    return true;
  }

 private:
  std::uint64_t limit_;
  z_stream stream_{};
  bool ready_ = false;
  bool ended_ = false;
  std::uint64_t unpacked_ = 0;
  std::array<std::uint8_t, 65536> scratch_{};
};

// Throws ToolError when the image data unpacks to more than the header's
// picture holds; a file whose chunks do not parse is left to libpng.
void check_data_size(std::span<const std::uint8_t> bytes, int width, int height) {
  constexpr std::size_t kHeaderBytes = 13;
  std::size_t at = kPngSignature.size();
  // The length is tested first, as the other two conditions read from the bytes: 8 of signature, 8
  // of chunk length and type and 13 of header make 29.
  if (bytes.size() < at + 8 + kHeaderBytes || !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()) ||
      std::string_view(reinterpret_cast<const char*>(&bytes[at + 4]), 4) != "IHDR") {
    return;
  }
  // On the heap because of the 64 KB scratch buffer it contains.
  auto bound = std::make_unique<DataBound>(unpacked_bytes(&bytes[at + 8]));
  while (at + 8 <= bytes.size()) {
    const std::uint32_t length = big_endian(&bytes[at]);
    const std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    // The loop condition makes sure that `at` + 8 is within the bytes, so the subtraction cannot
    // wrap. A chunk that claims more than is left ends the walk without a refusal.
    if (length > bytes.size() - at - 8 || type == "IEND") return;
    if (type == "IDAT" && !bound->take(&bytes[at + 8], length)) {
      throw ToolError("has image data that unpacks to more than its " +
                      size_text(static_cast<unsigned>(width), static_cast<unsigned>(height)) + " pixels hold");
    }
    // Length and type, the data, and a checksum of 4 bytes that is not looked at here: from the
    // header chunk at 8 the walk goes on to 8 + 8 + 13 + 4 = 33.
    at += 8 + static_cast<std::size_t>(length) + 4;
  }
}

}  // namespace

// Without `faint` the image is one-bit grey; with it, a palette image of two bits a pixel that has
// room for the third colour.
std::vector<std::uint8_t> encode_png(const BitImage& pixels, const BitImage* faint) {
  std::vector<std::uint8_t> out;
  out.reserve(pixels.bits.size() / 4 + 256);
  bool written = false;
  if (faint) {
    const std::size_t row_bytes = (static_cast<std::size_t>(pixels.width) + 3) / 4;
    const std::vector<std::uint8_t> rows = palette_rows(pixels, *faint, row_bytes);
    written = write_png({pixels.width, pixels.height, kPaletteTwoBits, true, row_bytes, rows.data()}, out);
  } else {
    // The bits go to libpng as they are. One-bit grey in PNG means 1 for white and the leftmost
    // pixel in the high bit, so BitImage has to keep that layout.
    written = write_png({pixels.width, pixels.height, kGreyOneBit, false,
                         static_cast<std::size_t>(pixels.row_bytes()), pixels.bits.data()}, out);
  }
  if (!written) throw ToolError("cannot encode the PNG image");
  return out;
}

// Lives on the heap, so `sink` keeps the address that libpng is given for it. Either pointer may
// still be null in the destructor, which libpng accepts.
struct GreyPngStream::Png {
  png_structp write = nullptr;
  png_infop info = nullptr;
  Sink sink;
  ~Png() { png_destroy_write_struct(&write, &info); }
};

namespace {

// A sink that answers false and one that throws end the same way, in png_error, whose jump lands
// in the setjmp of the member function then running.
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
  // A jump target dies with the function that set it, so write_row and finish each set their own.
  // A failure here is not thrown but kept in failed_, and the later calls then return false.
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
  // Z_RLE looks for runs of one repeated byte only, which is quick and suits the zeros that the up
  // filter leaves.
  png_set_compression_strategy(png_->write, Z_RLE);
  png_write_info(png_->write, png_->info);
}

// Defined here, where Png is a complete type, as the unique_ptr needs to delete it.
GreyPngStream::~GreyPngStream() = default;

// `row` has to hold one byte for each pixel of the width given to the constructor. After one
// failure the stream stays failed.
bool GreyPngStream::write_row(const std::uint8_t* row) {
  if (failed_) return false;
  if (setjmp(png_jmpbuf(png_->write))) {
    failed_ = true;
    return false;
  }
  png_write_row(png_->write, row);
  return true;
}

// To be called after the last row: it writes the closing chunk, without which the PNG is
// incomplete.
bool GreyPngStream::finish() {
  if (failed_) return false;
  if (setjmp(png_jmpbuf(png_->write))) {
    failed_ = true;
    return false;
  }
  png_write_end(png_->write, nullptr);
  return true;
}

// `pixels` holds one palette index a byte, row after row without gaps, and its length is not
// checked against width * height.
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
  // Compared before any pixel buffer is made, so a header that claims a huge picture costs no
  // memory. After a successful begin the image owns libpng state, which each early way out has to
  // free by hand.
  if (image.width != static_cast<unsigned>(width) || image.height != static_cast<unsigned>(height)) {
    png_image_free(&image);
    throw ToolError("is " + size_text(image.width, image.height) + " pixels, not " +
                    size_text(width, height));
  }
  try {
    // Has to come before png_image_finish_read, which would unpack the data to its end.
    check_data_size(bytes, width, height);
  } catch (...) {
    png_image_free(&image);
    throw;
  }
  // Whatever the file's own colour type, libpng now gives four bytes a pixel, so one test serves
  // grey, palette and colour images and can see alpha.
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
      // No png_image_free is needed any more, since png_image_finish_read has released the state.
      if (value < 0) throw ToolError(pixel_colour_error(x, y, pixel));
      // Black pixels are passed over, which counts on a new BitImage being black throughout.
      if (value == 1) picture.set_pixel(x, y);
    }
  }
  return picture;
}

}  // namespace roundtool
