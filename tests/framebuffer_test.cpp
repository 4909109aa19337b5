// The one-bit screen's drawing operations, checked pixel by pixel against a
// plain model of what each operation must leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/font8x8.h"
#include "platform/console/framebuffer.h"
#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"

namespace {

using platform::Framebuffer;
using platform::kScreenHeight;
using platform::kScreenWidth;
using Block = std::vector<std::uint8_t>;

// What a pixel should be, given where it is and what it was before.
using Expectation = std::function<int(int x, int y, int before)>;

// Both corners belong to the rectangle and may come in any order, so a width is the difference of
// the sides plus one.
struct Rect {
  int left, top, right, bottom;
};

std::string describe(const Rect& r) {
  std::ostringstream out;
  out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
  return out.str();
}

// Sorting each pair of sides here lets the model accept swapped corners just as the drawing calls
// must.
bool inside(const Rect& r, int x, int y) {
  return x >= std::min(r.left, r.right) && x <= std::max(r.left, r.right) &&
         y >= std::min(r.top, r.bottom) && y <= std::max(r.top, r.bottom);
}

bool on_outline(const Rect& r, int x, int y) {
  // Without this check the test below would match whole columns and rows of the screen, not just
  // the four sides.
  if (!inside(r, x, y)) return false;
  return x == r.left || x == r.right || y == r.top || y == r.bottom;
}

// A screen where both colours appear in every byte position, so that a
// missed or extra pixel shows whatever its colour should have been.
std::unique_ptr<Framebuffer> noisy_screen(unsigned seed) {
  auto screen = std::make_unique<Framebuffer>();
  // The same seed always gives the same picture. The tests rely on this to make an untouched twin
  // of the screen they draw on.
  std::mt19937 random(seed);
  for (auto& byte : screen->bits()) byte = static_cast<std::uint8_t>(random());
  return screen;
}

// The first pixel where `after` is not what `expect` says of `before`.
std::string compare(const Framebuffer& before, const Framebuffer& after, const Expectation& expect) {
  // The result is text and not a bool, so a failed test names the first wrong pixel, searched row
  // by row. Empty text means that all pixels agree.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int want = expect(x, y, before.pixel(x, y));
      if (after.pixel(x, y) != want) {
        std::ostringstream out;
        out << "pixel (" << x << "," << y << ") is " << after.pixel(x, y) << ", expected " << want;
        return out.str();
      }
    }
  }
  return "";
}

// Looks at whole bytes and reports the index of the first one with a lit pixel; empty text means
// black.
std::string all_black(const Framebuffer& screen) {
  const auto bits = screen.bits();
  const auto lit = std::find_if(bits.begin(), bits.end(), [](std::uint8_t b) { return b != 0; });
  if (lit == bits.end()) return "";
  return "byte " + std::to_string(lit - bits.begin()) + " is not black";
}

TEST(Framebuffer, ScreenStartsBlack) {
  EXPECT_EQ(all_black(*std::make_unique<Framebuffer>()), "");
  // Installing a backend gives a fresh black screen, whatever was drawn.
  platform::install(std::make_unique<platform::HeadlessBackend>(Block{}));
  // The whole screen is filled with white first, so any picture carried over to the next backend
  // would show.
  platform::setfillstyle(platform::kSolidFill, 1);
  platform::bar(0, 0, 639, 399);
  platform::install(std::make_unique<platform::HeadlessBackend>(Block{}));
  EXPECT_EQ(all_black(platform::screen()), "");
}

// Rectangles for bar and rectangle: plain, corners given in any order,
// degenerate, partly and wholly off the screen.
const std::vector<Rect> kRects = {
    {16, 5, 623, 13},    {623, 13, 16, 5},   {100, 40, 30, 90},   {30, 90, 100, 40},
    {3, 3, 3, 3},        {10, 20, 10, 60},   {10, 20, 60, 20},    {0, 0, 639, 399},
    {-20, -7, 12, 9},    {630, 390, 700, 450}, {-5, 100, 700, 101}, {200, -30, 201, 500},
    {650, 10, 700, 20},  {10, 400, 20, 420},   {-9, -9, -1, -1},   {7, 0, 8, 399},
};

TEST(Framebuffer, BarFillsBothCornersInAnyOrderClipped) {
  for (const Rect& r : kRects) {
    // Colour 0 matters as much as 1: over noise it shows that a bar also clears pixels instead of
    // only setting them.
    for (int colour : {0, 1}) {
      SCOPED_TRACE(describe(r) + " colour " + std::to_string(colour));
      const auto before = noisy_screen(1);
      auto after = noisy_screen(1);
      after->setfillstyle(platform::kSolidFill, colour);
      after->bar(r.left, r.top, r.right, r.bottom);
      // The model knows nothing of clipping. compare visits only pixels on the screen, so the
      // parts outside drop out by themselves.
      EXPECT_EQ(compare(*before, *after,
                        [&](int x, int y, int was) { return inside(r, x, y) ? colour : was; }),
                "");
    }
  }
}

// No write mode is set, so this also fixes copy as the mode a new screen starts in.
TEST(Framebuffer, RectangleOutlineInCopyModeSetsOnlyTheOutline) {
  for (const Rect& r : kRects) {
    SCOPED_TRACE(describe(r));
    const auto before = noisy_screen(2);
    auto after = noisy_screen(2);
    after->rectangle(r.left, r.top, r.right, r.bottom);
    EXPECT_EQ(compare(*before, *after,
                      [&](int x, int y, int was) { return on_outline(r, x, y) ? 1 : was; }),
              "");
  }
}

// Corners belong to two sides, and in a flat rectangle opposite sides coincide: from (10,20) to
// (10,60), left and right are the same column. Drawing such a pixel twice would flip it back, so
// each side has to leave out what another has drawn.
TEST(Framebuffer, XorRectangleFlipsEveryOutlinePixelExactlyOnce) {
  for (const Rect& r : kRects) {
    SCOPED_TRACE(describe(r));
    const auto before = noisy_screen(3);
    auto after = noisy_screen(3);
    after->setwritemode(platform::kXorLines);
    after->rectangle(r.left, r.top, r.right, r.bottom);
    EXPECT_EQ(compare(*before, *after,
                      [&](int x, int y, int was) { return on_outline(r, x, y) ? 1 - was : was; }),
              "");
  }
}

TEST(Framebuffer, XorRectangleDrawnTwiceRestoresTheScreen) {
  std::mt19937 random(4);
  // The range goes 40 pixels past each edge, so many rectangles are cut or lie wholly outside.
  // Clipping must drop the same pixels both times for the second drawing to undo the first.
  std::uniform_int_distribution<int> x_px(-40, kScreenWidth + 40);
  std::uniform_int_distribution<int> y_px(-40, kScreenHeight + 40);
  for (int i = 0; i < 200; ++i) {
    const Rect r{x_px(random), y_px(random), x_px(random), y_px(random)};
    SCOPED_TRACE(describe(r));
    const auto before = noisy_screen(5);
    auto after = noisy_screen(5);
    after->setwritemode(platform::kXorLines);
    after->rectangle(r.left, r.top, r.right, r.bottom);
    after->rectangle(r.left, r.top, r.right, r.bottom);
    // Comparing raw bytes is enough here, as no pixel may differ. The assert stops at the first
    // bad rectangle of the 200.
    ASSERT_TRUE(std::equal(before->bits().begin(), before->bits().end(), after->bits().begin()));
  }
}

TEST(Framebuffer, WriteModeZeroReturnsToCopyLines) {
  const Rect r{40, 40, 80, 60};
  const auto before = noisy_screen(6);
  auto after = noisy_screen(6);
  after->setwritemode(platform::kXorLines);
  after->setwritemode(platform::kCopyLines);
  after->rectangle(r.left, r.top, r.right, r.bottom);
  // The second drawing tells the modes apart: in xor mode it would bring back the old pixels, in
  // copy mode the outline stays lit.
  after->rectangle(r.left, r.top, r.right, r.bottom);
  EXPECT_EQ(compare(*before, *after,
                    [&](int x, int y, int was) { return on_outline(r, x, y) ? 1 : was; }),
            "");
}

// Four header bytes, then each row rounded up to whole bytes. Columns 3 to 15 are 13 pixels, so 2
// bytes, and three rows make 4 + 2 * 3 = 10. Columns 0 to 7 still fit one byte; 0 to 8 need two.
TEST(Framebuffer, ImageSizeIsHeaderPlusWholeBytesPerRow) {
  struct Case {
    Rect r;
    std::size_t bytes;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 5},        {{0, 0, 7, 0}, 5},          {{0, 0, 8, 0}, 6},
      {{3, 10, 15, 12}, 4 + 2 * 3}, {{15, 12, 3, 10}, 4 + 2 * 3}, {{0, 0, 31, 31}, 4 + 4 * 32},
      {{0, 200, 639, 231}, 4 + 80 * 32}, {{0, 0, 639, 399}, 32004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c.r));
    EXPECT_EQ(Framebuffer::imagesize(c.r.left, c.r.top, c.r.right, c.r.bottom), c.bytes);
  }
}

TEST(Framebuffer, ImageHeaderWordsAreWidthAndHeightLessOneLittleEndian) {
  const auto screen = noisy_screen(7);
  // Both sides are over 256 pixels, so the high byte of each header word is not zero and a swapped
  // or dropped byte shows.
  Block block(Framebuffer::imagesize(10, 20, 309, 279));
  screen->getimage(10, 20, 309, 279, block);
  // width 300 -> 299 = 0x012B, height 260 -> 259 = 0x0103
  EXPECT_EQ((Block{block[0], block[1], block[2], block[3]}), (Block{0x2B, 0x01, 0x03, 0x01}));

  // And putimage reads them the same way: a 264 x 2 block from its header.
  Block wide = {0x07, 0x01, 0x01, 0x00};
  // 264 pixels are 33 bytes a row. If only the low byte of the width were read, the block would be
  // 8 pixels wide and the comparison would fail.
  wide.resize(4 + 33 * 2, 0xFF);
  auto blank = std::make_unique<Framebuffer>();
  blank->putimage(0, 0, wide, platform::kCopyPut);
  EXPECT_EQ(compare(Framebuffer{}, *blank,
                    [](int x, int y, int) { return x < 264 && y < 2 ? 1 : 0; }),
            "");
}

// The pixel at column c of row r of an image block.
int block_pixel(const Block& block, int c, int r) {
  // A second reader of the block format, kept apart from the code under test. The header stores
  // the width less one, hence the added 1.
  const int width = (block[0] | block[1] << 8) + 1;
  const int row_bytes = (width + 7) / 8;
  // Rows follow the 4-byte header and the leftmost pixel is the highest bit. In a block 13 wide,
  // column 9 of row 1 is in byte 4 + 2 + 1 = 7, shifted down by 6.
  return (block[4 + r * row_bytes + c / 8] >> (7 - c % 8)) & 1;
}

TEST(Framebuffer, GetimageThenPutimageCopiesTheRectangleAnywhere) {
  std::mt19937 random(8);
  std::uniform_int_distribution<int> size_px(1, 90);
  // Up to 60 pixels before the left and top edges and 10 past the others, so both the place copied
  // from and the place copied to may be cut off or lie outside.
  std::uniform_int_distribution<int> x_px(-60, kScreenWidth + 10);
  std::uniform_int_distribution<int> y_px(-60, kScreenHeight + 10);
  const auto source = noisy_screen(9);
  for (int i = 0; i < 100; ++i) {
    const int width = size_px(random);
    const int height = size_px(random);
    // Only the left and top are used; the other corner is worked out from the size where it is
    // needed.
    const Rect from{x_px(random), y_px(random), 0, 0};
    const int to_x = x_px(random);
    const int to_y = y_px(random);
    std::ostringstream trace;
    trace << width << "x" << height << " from (" << from.left << "," << from.top << ") to (" << to_x
          << "," << to_y << ")";
    SCOPED_TRACE(trace.str());

    Block block(Framebuffer::imagesize(from.left, from.top, from.left + width - 1, from.top + height - 1));
    source->getimage(from.left, from.top, from.left + width - 1, from.top + height - 1, block);
    // The block is checked before it is drawn, so a mistake in getimage is not taken for one in
    // putimage.
    for (int r = 0; r < height; ++r) {
      for (int c = 0; c < width; ++c) {
        // Pixels off the screen read as black.
        ASSERT_EQ(block_pixel(block, c, r), source->pixel(from.left + c, from.top + r));
      }
    }

    // Different noise from the source and new in each round, so a pixel that was not copied is
    // unlikely to look right by chance.
    const auto before = noisy_screen(10 + i);
    auto after = noisy_screen(10 + i);
    after->putimage(to_x, to_y, block, platform::kCopyPut);
    ASSERT_EQ(compare(*before, *after,
                      [&](int x, int y, int was) {
                        const int c = x - to_x;
                        const int r = y - to_y;
                        if (c < 0 || c >= width || r < 0 || r >= height) return was;
                        // This also holds where the source lies off the screen: pixel gives black
                        // there, and that black must be copied over the old picture.
                        return source->pixel(from.left + c, from.top + r);
                      }),
              "");
  }
}

// A hand-made 13 x 3 block whose unused low bits of each row are set: they
// are not pixels and must not reach the screen.
Block thirteen_wide_block() {
  // The header says 12 and 2, so 13 wide and 3 high. Each row takes 2 bytes, of which the last 3
  // bits are spare, and 4 + 3 * 2 gives the 10 bytes.
  return {12, 0, 2, 0, 0xA5, 0xFF, 0x0F, 0xF7, 0xFF, 0xFF};
}

TEST(Framebuffer, PutimageCopyReplacesZeroBitsToo) {
  const Block block = thirteen_wide_block();
  // 40 starts on a byte boundary and 43 does not, 635 leaves only 5 columns on the screen, and -5
  // cuts off the first 5.
  for (int x : {40, 43, 635, -5}) {
    SCOPED_TRACE("x " + std::to_string(x));
    const auto before = noisy_screen(11);
    auto after = noisy_screen(11);
    // From row 398 only two of the three rows fit, so the bottom edge cuts the block as well.
    after->putimage(x, 398, block, platform::kCopyPut);
    EXPECT_EQ(compare(*before, *after,
                      [&](int px, int py, int was) {
                        const int c = px - x;
                        const int r = py - 398;
                        if (c < 0 || c >= 13 || r < 0 || r >= 3) return was;
                        return block_pixel(block, c, r);
                      }),
              "");
  }
}

TEST(Framebuffer, PutimageXorFlipsOnlyWhereTheBlockHasOneBits) {
  const Block block = thirteen_wide_block();
  for (int x : {40, 43, 635, -5}) {
    SCOPED_TRACE("x " + std::to_string(x));
    const auto before = noisy_screen(12);
    auto after = noisy_screen(12);
    // Row 20 keeps all three rows on the screen, so only the sides cut the block here.
    after->putimage(x, 20, block, platform::kXorPut);
    EXPECT_EQ(compare(*before, *after,
                      [&](int px, int py, int was) {
                        const int c = px - x;
                        const int r = py - 20;
                        if (c < 0 || c >= 13 || r < 0 || r >= 3) return was;
                        // A zero bit leaves the old pixel alone, unlike in the copy test, where it
                        // turns the pixel black.
                        return was ^ block_pixel(block, c, r);
                      }),
              "");
  }
}

int font_pixel(char c, int col, int row) {
  // The highest bit of a glyph row is the leftmost pixel. The cast keeps a character with a
  // negative value from becoming a negative index.
  return (platform::font_glyph(static_cast<unsigned char>(c))[row] >> (7 - col)) & 1;
}

TEST(Framebuffer, OuttextxySetsOnlyTheGlyphPixelsOfEachCell) {
  const std::string text = "Are you sure? 0.Yes";
  // On a byte boundary, off it, cut at the left and bottom, and cut at the right and top. At
  // (-12,395) one and a half characters are lost and 5 rows remain; at (600,-3) five characters
  // fit and the top 3 rows are lost.
  const std::vector<std::pair<int, int>> places = {{16, 5}, {3, 100}, {-12, 395}, {600, -3}};
  for (const auto& place : places) {
    const int x = place.first;
    const int y = place.second;
    SCOPED_TRACE("at (" + std::to_string(x) + "," + std::to_string(y) + ")");
    const auto before = noisy_screen(13);
    auto after = noisy_screen(13);
    after->outtextxy(x, y, text);
    EXPECT_EQ(compare(*before, *after,
                      [&](int px, int py, int was) {
                        // Division rounds towards zero, so a pixel 3 to the left of the text would
                        // give index 0 and count as the first character. The -1 keeps such pixels
                        // out.
                        const int i = px - x >= 0 ? (px - x) / 8 : -1;
                        const int row = py - y;
                        if (i < 0 || i >= static_cast<int>(text.size()) || row < 0 || row >= 8) return was;
                        // Or, not copy: the dark part of a character's cell leaves the picture
                        // behind it as it was. The check above has to come first, as it keeps
                        // text[i] in range.
                        return was | font_pixel(text[i], (px - x) % 8, row);
                      }),
              "");
  }
}

TEST(Framebuffer, OuttextxyDrawsVisibleGlyphsForPrintableCharacters) {
  // A font that draws nothing would pass every "sets only pixels" test.
  for (char c = 33; c < 127; ++c) {
    SCOPED_TRACE(std::string(1, c));
    // A new black screen for each character, so a lit byte can only come from that glyph. The
    // space lies outside the loop because it has no pixels to show.
    Framebuffer screen;
    screen.outtextxy(0, 0, std::string(1, c));
    EXPECT_NE(all_black(screen), "");
  }
}

}  // namespace
