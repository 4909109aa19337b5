// The bundled artwork as the build writes it into the work folder, and the
// editor's own 8 x 8 font.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/console/font8x8.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// result, not an error, so the callers check the size.
Bytes read_work_file(const std::string& name) {
  std::ifstream in(std::string(ROUNDEDIT_WORK_DIR) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Also true for an empty span, so a missing file must be ruled out before the answer means
// anything.
bool all_black(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// `glyph_bytes` is width x height / 8: 32 x 8 pixels take 32 bytes, 32 x 32 take 128. The files
// must therefore be 320 and 1792 bytes long.
struct GlyphTableFile {
  const char* name;
  std::size_t glyph_bytes;
  std::size_t glyphs_drawn;
};

// The editor draws glyphs 0 to 9 of back.fnt and 0 to 13 of item.fnt; the
// files hold exactly those.
constexpr std::array<GlyphTableFile, 2> kGlyphTables{{
    {"back.fnt", 32, 10},
    {"item.fnt", 128, 14},
}};

TEST(BundledPictures, FilesHoldExactlyTheGlyphsTheEditorDraws) {
  EXPECT_EQ(read_work_file("title").size(), 32000u);
  for (const auto& table : kGlyphTables) {
    SCOPED_TRACE(table.name);
    EXPECT_EQ(read_work_file(table.name).size(), table.glyph_bytes * table.glyphs_drawn);
  }
}

TEST(BundledPictures, OnlyGlyphZeroOfEachTableIsBlank) {
  for (const auto& table : kGlyphTables) {
    const Bytes bytes = read_work_file(table.name);
    // Stops the test on a short file, because subspan past the end of the data is undefined.
    ASSERT_EQ(bytes.size(), table.glyph_bytes * table.glyphs_drawn) << table.name;
    for (std::size_t k = 0; k < table.glyphs_drawn; ++k) {
      const auto glyph = std::span(bytes).subspan(k * table.glyph_bytes, table.glyph_bytes);
      // Checks both directions: glyph 0 must be blank and the others must not be.
      EXPECT_EQ(all_black(glyph), k == 0) << table.name << " glyph " << k;
    }
  }
}

// Pixel edges, all four inside the region.
struct ScreenRegion {
  const char* name;
  int left, top, right, bottom;
};

bool region_black(const Bytes& picture, const ScreenRegion& r) {
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      // A row is 80 bytes and the highest bit is the leftmost pixel. For x = 623, y = 13 this
      // reads byte 13 * 80 + 77 = 1117 and shifts by 0. The shift binds tighter than the `&`, so
      // the single bit is tested.
      if (picture[static_cast<std::size_t>(y * 80 + x / 8)] >> (7 - x % 8) & 1) return false;
    }
  }
  return true;
}

TEST(BundledPictures, TitleLeavesTheRegionsTheEditorWritesBlack) {
  const Bytes title = read_work_file("title");
  ASSERT_EQ(title.size(), 32000u);
  // An all-black title would pass the region checks below without proving anything.
  EXPECT_FALSE(all_black(title));
  constexpr std::array<ScreenRegion, 3> kEditorRegions{{
      {"menu line", 16, 5, 623, 13},
      {"palette strip", 0, 368, 447, 399},
      {"info panel", 456, 372, 632, 396},
  }};
  for (const auto& region : kEditorRegions) {
    EXPECT_TRUE(region_black(title, region)) << region.name;
  }
}

constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 126;

TEST(Font, EveryPrintableCharacterButTheSpaceShowsPixels) {
  EXPECT_EQ(platform::font_glyph(' '), (std::array<std::uint8_t, 8>{}));
  // Starts after the space, the one printable character that must be blank.
  for (int c = kFirstPrintable + 1; c <= kLastPrintable; ++c) {
    EXPECT_FALSE(all_black(platform::font_glyph(static_cast<unsigned char>(c))))
        << "character " << c << " '" << static_cast<char>(c) << "'";
  }
}

TEST(Font, NoTwoCharactersShareAGlyph) {
  std::set<std::array<std::uint8_t, 8>> seen;
  for (int c = kFirstPrintable; c <= kLastPrintable; ++c) {
    // insert reports false in `second` when the glyph is already in the set. The space is
    // included, so no other character may be blank either.
    EXPECT_TRUE(seen.insert(platform::font_glyph(static_cast<unsigned char>(c))).second)
        << "character " << c << " '" << static_cast<char>(c) << "' repeats an earlier glyph";
  }
}

TEST(Font, CharactersOutsidePrintableAsciiAreEmpty) {
  // 31 and 127 are the direct neighbours of the printable range; 128 and above would be negative
  // in a signed char, hence the cast to unsigned.
  for (const int c : {0, 9, 31, 127, 128, 200, 255}) {
    EXPECT_TRUE(all_black(platform::font_glyph(static_cast<unsigned char>(c)))) << "code " << c;
  }
}

// Text puts character i at x + 8i: a lit rightmost column would touch the
// next character.
TEST(Font, RightmostColumnStaysBlackSoNeighboursNeverTouch) {
  for (int c = kFirstPrintable; c <= kLastPrintable; ++c) {
    for (const std::uint8_t row : platform::font_glyph(static_cast<unsigned char>(c))) {
      // Bit 0 is the glyph's rightmost pixel.
      EXPECT_EQ(row & 1, 0) << "character " << c << " '" << static_cast<char>(c) << "'";
    }
  }
}

}  // namespace
