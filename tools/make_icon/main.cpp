// make_icon: the desktop icons, drawn from our own artwork: one item glyph of
// the bundled item.fnt as a square PNG image of each size asked for, on a
// transparent background. The glyph's white pixels stay white; the black
// around them becomes a one-pixel dark outline (so the figure shows on a
// light desktop too) and, further out, transparent; black enclosed by the
// figure stays black.
//   make_icon GLYPH OUT_FOLDER SIZE...    writes OUT_FOLDER/SIZExSIZE.png
#include <png.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "pictures/bundled_pictures.h"
#include "pictures/pictures.h"

namespace {

constexpr int kGlyphSide = pictures::kItemWidth;  // the glyphs are square
static_assert(pictures::kItemWidth == pictures::kItemHeight);
constexpr int kGlyphBytes = kGlyphSide / 8 * kGlyphSide;
// One pixel of room all round, for the outline.
constexpr int kCanvasSide = kGlyphSide + 2;

enum class Shade : std::uint8_t { kClear, kOutline, kWhite, kInside };

using Canvas = std::array<std::array<Shade, kCanvasSide>, kCanvasSide>;

bool glyph_white(int index, int x, int y) {
  const auto table = pictures::bundled_item();
  const std::size_t at = static_cast<std::size_t>(index) * kGlyphBytes +
                         static_cast<std::size_t>(y) * (kGlyphSide / 8) + static_cast<std::size_t>(x / 8);
  return ((table[at] >> (7 - x % 8)) & 1) != 0;
}

// Black reached from the edge without crossing white is the background.
void clear_from_edges(Canvas& canvas) {
  std::vector<std::pair<int, int>> open{{0, 0}};
  canvas[0][0] = Shade::kClear;
  while (!open.empty()) {
    const auto [x, y] = open.back();
    open.pop_back();
    const std::array<std::pair<int, int>, 4> next{{{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}};
    for (const auto& [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= kCanvasSide || ny >= kCanvasSide) continue;
      if (canvas[ny][nx] != Shade::kInside) continue;
      canvas[ny][nx] = Shade::kClear;
      open.emplace_back(nx, ny);
    }
  }
}

bool touches_white(const Canvas& canvas, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < kCanvasSide && ny < kCanvasSide && canvas[ny][nx] == Shade::kWhite) {
        return true;
      }
    }
  }
  return false;
}

Canvas shaded_glyph(int index) {
  Canvas canvas{};
  for (auto& row : canvas) row.fill(Shade::kInside);
  for (int y = 0; y < kGlyphSide; ++y) {
    for (int x = 0; x < kGlyphSide; ++x) {
      if (glyph_white(index, x, y)) canvas[y + 1][x + 1] = Shade::kWhite;
    }
  }
  clear_from_edges(canvas);
  for (int y = 0; y < kCanvasSide; ++y) {
    for (int x = 0; x < kCanvasSide; ++x) {
      if (canvas[y][x] == Shade::kClear && touches_white(canvas, x, y)) canvas[y][x] = Shade::kOutline;
    }
  }
  return canvas;
}

// The icon's three colours, RGBA: a palette image of them is a third of
// the size of the same pixels in RGBA (the page's first visit downloads
// two icons).
enum ColourIndex : std::uint8_t { kClearIndex, kBlackIndex, kWhiteIndex };
constexpr std::array<std::uint8_t, 12> kColourMap{0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255};

// Each icon pixel the canvas pixel under its centre, as a colour index.
std::vector<std::uint8_t> icon_pixels(const Canvas& canvas, int side) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const Shade shade = canvas[(2 * y + 1) * kCanvasSide / (2 * side)][(2 * x + 1) * kCanvasSide / (2 * side)];
      indices[static_cast<std::size_t>(y) * side + x] =
          shade == Shade::kWhite ? kWhiteIndex : shade == Shade::kClear ? kClearIndex : kBlackIndex;
    }
  }
  return indices;
}

bool write_icon(const Canvas& canvas, int side, const std::string& path) {
  const std::vector<std::uint8_t> indices = icon_pixels(canvas, side);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(side);
  image.height = static_cast<png_uint_32>(side);
  image.format = PNG_FORMAT_RGBA_COLORMAP;
  image.colormap_entries = kColourMap.size() / 4;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), 0, kColourMap.data())) return false;
  std::vector<std::uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, indices.data(), 0, kColourMap.data())) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(size));
  return static_cast<bool>(out.flush());
}

int usage() {
  std::fputs("usage: make_icon GLYPH OUT_FOLDER SIZE... (GLYPH an item code 1 to 13, SIZE 16 to 1024)\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const int glyph = std::atoi(argv[1]);
  if (glyph < 1 || !pictures::GlyphFits(pictures::bundled_item().size(), pictures::kItemWidth,
                                        pictures::kItemHeight, glyph)) {
    return usage();
  }
  const Canvas canvas = shaded_glyph(glyph);
  for (int i = 3; i < argc; ++i) {
    const int side = std::atoi(argv[i]);
    if (side < 16 || side > 1024) return usage();
    const std::string path = std::string(argv[2]) + "/" + argv[i] + "x" + argv[i] + ".png";
    if (!write_icon(canvas, side, path)) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
