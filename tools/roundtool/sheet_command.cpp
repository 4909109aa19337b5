// sheet: many rounds in one picture, each drawn as render --crop draws it,
// its file name under it in the editor's font. The picture is made a row
// of pixels at a time from the one-bit pictures of one row of rounds, so
// that neither the time nor the memory grows with more than the number of
// pixels and of rounds.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <array>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "file_io.h"
#include "picture_source.h"
#include "platform/console/font8x8.h"
#include "png_image.h"
#include "progress.h"
#include "round_picture.h"
#include "set_layout.h"
#include "sheet.h"
#include "tool_error.h"

namespace roundtool {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kWhite = 255;
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kGutter = 96;
// libpng's own bound on a picture's side.
constexpr long long kMostPixelsASide = 1000000;

// The name as the font draws it, its middle given up for a '~' when it is
// wider than the picture.
std::string label_text(const std::string& path, int width_px) {
  std::string name = fs::path(path).filename().string();
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  }
  const std::size_t fits = static_cast<std::size_t>(width_px / kGlyphWidth);
  if (name.size() <= fits) return name;
  if (fits < 3) return name.substr(0, fits);
  const std::size_t head = (fits - 1) / 2;
  const std::size_t tail = fits - 1 - head;
  return name.substr(0, head) + "~" + name.substr(name.size() - tail);
}

// One row of the label band: white glyph pixels on black, centred.
void label_row(const std::string& text, int width_px, int glyph_row, std::uint8_t* out) {
  std::fill_n(out, width_px, kBlack);
  if (glyph_row < 0 || glyph_row >= kGlyphHeight) return;
  const int left = (width_px - kGlyphWidth * static_cast<int>(text.size())) / 2;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t bits = platform::font_glyph(static_cast<unsigned char>(text[i]))[glyph_row];
    for (int x = 0; x < kGlyphWidth; ++x) {
      if ((bits >> (7 - x)) & 1) out[left + kGlyphWidth * static_cast<int>(i) + x] = kWhite;
    }
  }
}

// Each byte of a one-bit row as its eight grey pixels.
using ByteAsPixels = std::array<std::uint8_t, 8>;
constexpr std::array<ByteAsPixels, 256> byte_pixels() {
  std::array<ByteAsPixels, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int x = 0; x < 8; ++x) table[byte][x] = (byte >> (7 - x)) & 1 ? kWhite : kBlack;
  }
  return table;
}
constexpr std::array<ByteAsPixels, 256> kBytePixels = byte_pixels();

// White pixels of `row` from column x * down on, `down` of them (down
// divides 8, so they lie in one byte).
int white_in(const std::uint8_t* row, int x, int down) {
  const int first = x * down;
  const int bits = (row[first / 8] >> (8 - down - first % 8)) & ((1 << down) - 1);
  return std::popcount(static_cast<unsigned>(bits));
}

// One row of a round's scaled picture: each pixel whole, or the mean of a
// down x down box of the one-bit picture rounded to the nearest grey.
void picture_row(const BitImage& cells, const SheetScale& scale, int y, std::uint8_t* out) {
  const int width = scale.of(cells.width);
  if (scale.up == 1 && scale.down == 1) {
    const std::uint8_t* bits = cells.row(y);
    for (int i = 0; i < cells.row_bytes(); ++i) std::copy_n(kBytePixels[bits[i]].data(), 8, out + 8 * i);
    return;
  }
  if (scale.down == 1) {
    const std::uint8_t* bits = cells.row(y / scale.up);
    for (int x = 0; x < width; ++x) out[x] = kBytePixels[bits[x / scale.up / 8]][x / scale.up % 8];
    return;
  }
  const int box = scale.down * scale.down;
  for (int x = 0; x < width; ++x) {
    int white = 0;
    for (int dy = 0; dy < scale.down; ++dy) white += white_in(cells.row(y * scale.down + dy), x, scale.down);
    out[x] = static_cast<std::uint8_t>((kWhite * white + box / 2) / box);
  }
}

class SheetPainter {
 public:
  SheetPainter(const std::vector<SetRound>& slots, const SheetGeometry& geometry)
      : slots_(slots), geometry_(geometry), row_(static_cast<std::size_t>(geometry.width())) {}

  bool paint(GreyPngStream& png, ProgressBar& progress) {
    if (!gutter_rows(png, kSheetGap)) return false;
    for (int grid_row = 0; grid_row < geometry_.rows; ++grid_row) {
      draw_rounds_of(grid_row, progress);
      if (!slot_rows(png) || !gutter_rows(png, kSheetGap)) return false;
    }
    return png.finish();
  }

 private:
  void draw_rounds_of(int grid_row, ProgressBar& progress) {
    pictures_.clear();
    labels_.clear();
    const std::size_t first = static_cast<std::size_t>(grid_row) * geometry_.columns;
    for (std::size_t k = first; k < std::min(first + geometry_.columns, slots_.size()); ++k) {
      progress.step();
      pictures_.push_back(cells_area(draw_round_view(slots_[k].cells)));
      labels_.push_back(label_text(slots_[k].name, geometry_.picture_width()));
    }
  }

  bool gutter_rows(GreyPngStream& png, int count) {
    std::fill(row_.begin(), row_.end(), kGutter);
    for (int y = 0; y < count; ++y) {
      if (!png.write_row(row_.data())) return false;
    }
    return true;
  }

  bool slot_rows(GreyPngStream& png) {
    std::fill(row_.begin(), row_.end(), kGutter);
    for (int y = 0; y < geometry_.slot_height(); ++y) {
      for (std::size_t k = 0; k < pictures_.size(); ++k) {
        std::uint8_t* out = row_.data() + geometry_.slot_left(static_cast<int>(k));
        if (y < geometry_.picture_height()) {
          picture_row(pictures_[k], geometry_.scale, y, out);
        } else {
          label_row(labels_[k], geometry_.picture_width(), y - geometry_.picture_height() - kLabelPadding, out);
        }
      }
      if (!png.write_row(row_.data())) return false;
    }
    return true;
  }

  const std::vector<SetRound>& slots_;
  const SheetGeometry& geometry_;
  std::vector<std::uint8_t> row_;
  std::vector<BitImage> pictures_;
  std::vector<std::string> labels_;
};

SheetGeometry geometry_for(const SheetOptions& options, std::size_t count) {
  SheetGeometry geometry{options.scale, options.columns, 0};
  if (geometry.columns == 0) {
    geometry.columns = square_columns(count, geometry.picture_width() + kSheetGap, geometry.slot_height() + kSheetGap);
  }
  geometry.columns = std::min(geometry.columns, kMostSheetColumns);
  geometry.columns = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(geometry.columns), count));
  geometry.rows = grid_rows(count, geometry.columns);
  if (geometry.width() > kMostPixelsASide || geometry.height() > kMostPixelsASide) {
    throw ToolError("the sheet would be " + std::to_string(geometry.width()) + " x " +
                    std::to_string(geometry.height()) + " pixels, more than " + std::to_string(kMostPixelsASide) +
                    " a side: give other --columns or a smaller --scale");
  }
  return geometry;
}

OutputRules sheet_rules(const SheetOptions& options) {
  OutputRules rules(options.force);
  for (const std::string& round : options.rounds) rules.add_input(round);
  for (const PictureFile* file : kPictureFiles) rules.add_input(fs::path(options.assets) / file->name);
  return rules;
}

bool to_standard_output(std::span<const std::uint8_t> bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

}  // namespace

std::optional<SheetScale> parse_sheet_scale(std::string_view text) {
  for (int up = 1; up <= kMostSheetEnlargement; ++up) {
    if (text == std::to_string(up)) return SheetScale{up, 1};
  }
  for (const int down : kSheetReductions) {
    if (text == "1/" + std::to_string(down)) return SheetScale{1, down};
  }
  return std::nullopt;
}

int run_sheet(const SheetOptions& options) {
  const OutputRules rules = sheet_rules(options);
  rules.check(options.output);
  load_glyph_tables(options.assets);
  int status = kExitOk;
  const std::vector<SetRound> slots = read_set(options.rounds, options.any_size, options.order, "draw", status);
  const SheetGeometry geometry = geometry_for(options, slots.size());
  ProgressBar progress(slots.size());
  SheetPainter painter(slots, geometry);
  const auto paint = [&](const GreyPngStream::Sink& sink) {
    GreyPngStream png(geometry.width(), geometry.height(), sink);
    return painter.paint(png, progress);
  };
  if (is_standard_output(options.output)) {
    if (!paint(to_standard_output) || std::fflush(stdout) != 0) {
      throw ToolError(std::string("cannot write standard output: ") + std::strerror(errno));
    }
  } else {
    rules.save(options.output, [&] {
      return platform::file_system().save(options.output, [&](platform::ByteSink& sink) {
        return paint([&sink](std::span<const std::uint8_t> bytes) { return sink.write(bytes); });
      });
    });
  }
  progress.clear_line();
  return status;
}

}  // namespace roundtool
