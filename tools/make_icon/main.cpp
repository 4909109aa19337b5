// make_icon: the desktop icon, drawn from our own artwork: one item glyph of
// the bundled item.fnt, each pixel a square, as a PNG image.
//   make_icon GLYPH SCALE OUT.png
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bit_image.h"
#include "pictures/bundled_pictures.h"
#include "pictures/pictures.h"
#include "png_image.h"

namespace {

constexpr int kGlyphBytes = pictures::kItemWidth / 8 * pictures::kItemHeight;

roundtool::BitImage item_glyph(int index) {
  roundtool::BitImage glyph(pictures::kItemWidth, pictures::kItemHeight);
  const auto table = pictures::bundled_item();
  const auto start = table.begin() + static_cast<std::ptrdiff_t>(index) * kGlyphBytes;
  glyph.bits.assign(start, start + kGlyphBytes);
  return glyph;
}

int usage() {
  std::fputs("usage: make_icon GLYPH SCALE OUT.png (GLYPH an item code 1 to 13)\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return usage();
  const int glyph = std::atoi(argv[1]);
  const int scale = std::atoi(argv[2]);
  if (glyph < 1 || !pictures::GlyphFits(pictures::bundled_item().size(), pictures::kItemWidth,
                                        pictures::kItemHeight, glyph) || scale < 1 || scale > 16) {
    return usage();
  }
  const auto png = roundtool::encode_png(roundtool::scaled(item_glyph(glyph), scale));
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
