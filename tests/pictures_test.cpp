// Glyph drawing with PutFonts and the reading of the picture files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pictures/pictures.h"
#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "support/harness.h"

namespace {

using e2e::Bytes;

// Gives the test a new screen in place of the one an earlier test drew on; the backend gets no
// keys, as nothing here reads any.
void fresh_screen() { platform::install(std::make_unique<platform::HeadlessBackend>(Bytes{})); }

// Leaves the fill setting at the given colour, which later bars would use.
void fill_screen(int colour) {
  platform::setfillstyle(platform::kSolidFill, colour);
  platform::bar(0, 0, 639, 399);
}

TEST(PutFonts, TitleAtOriginCoversTheWholeScreenExactly) {
  fresh_screen();
  const Bytes title = e2e::test_title();
  pictures::PutFonts(0, 0, 640, 400, 0, title);
  EXPECT_EQ(e2e::glyph_at(platform::screen(), 0, 0, 640, 400, title, 0), "");
  // Its last row and column, in both colours.
  fill_screen(0);
  // All-lit over black and then all-black over white: the drawing has to clear pixels as well as
  // set them, out to x = 639 and y = 399.
  pictures::PutFonts(0, 0, 640, 400, 0, Bytes(32000, 0xFF));
  EXPECT_EQ(e2e::region_is(platform::screen(), 0, 0, 639, 399, 1), "");
  pictures::PutFonts(0, 0, 640, 400, 0, Bytes(32000, 0x00));
  EXPECT_EQ(e2e::region_is(platform::screen(), 0, 0, 639, 399, 0), "");
}

TEST(PutFonts, GlyphReplacesItsWholeRectangleAndNothingElse) {
  fresh_screen();
  fill_screen(1);
  const Bytes items = e2e::test_item();
  // On a white screen a blank glyph shows as a black rectangle, x 64 to 95 and y 74 to 105. The
  // four white regions checked afterwards cover everything around it.
  pictures::PutFonts(64, 74, 32, 32, 0, items);  // the all-black BLANK glyph
  EXPECT_EQ(e2e::region_is(platform::screen(), 64, 74, 95, 105, 0), "");
  EXPECT_EQ(e2e::region_is(platform::screen(), 0, 0, 639, 73, 1), "");
  EXPECT_EQ(e2e::region_is(platform::screen(), 0, 106, 639, 399, 1), "");
  EXPECT_EQ(e2e::region_is(platform::screen(), 0, 74, 63, 105, 1), "");
  EXPECT_EQ(e2e::region_is(platform::screen(), 96, 74, 639, 105, 1), "");
}

// Glyph k starts k whole glyphs into the table: tile 9 at byte 9 * 32 = 288, item 13 at 13 * 128 =
// 1664. At x = 67 the glyph starts 3 pixels into a screen byte, and from y = 385 only 15 of its 32
// rows are on the screen.
TEST(PutFonts, DrawsGlyphKFromItsOffsetInTheTable) {
  struct Case {
    const char* what;
    Bytes table;
    int width, height, index, x, y;
  };
  const Case cases[] = {
      {"tile 1", e2e::test_back(), 32, 8, 1, 32, 368},
      {"tile 9", e2e::test_back(), 32, 8, 9, 288, 368},
      {"item 13", e2e::test_item(), 32, 32, 13, 416, 368},
      {"item 5 off the byte grid", e2e::test_item(), 32, 32, 5, 67, 100},
      {"item 7 clipped at the bottom", e2e::test_item(), 32, 32, 7, 608, 385},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_screen();
    // Starts from white so that the glyph's black pixels have to be drawn too.
    fill_screen(1);
    pictures::PutFonts(c.x, c.y, c.width, c.height, c.index, c.table);
    EXPECT_EQ(e2e::glyph_at(platform::screen(), c.x, c.y, c.width, c.height, c.table, c.index), "");
  }
}

TEST(PutFonts, LeavesTheFillSettingAsItWas) {
  fresh_screen();
  platform::setfillstyle(platform::kSolidFill, 1);
  // The glyph is blank, so a PutFonts that changed the fill colour to draw it would turn the next
  // bar black.
  pictures::PutFonts(0, 0, 32, 8, 0, e2e::test_back());
  platform::bar(100, 100, 107, 107);
  EXPECT_EQ(e2e::region_is(platform::screen(), 100, 100, 107, 107, 1), "");
}

TEST(PutFonts, BytesBeyondTheTableEndDrawBlack) {
  fresh_screen();
  fill_screen(1);
  const Bytes short_table(100, 0xFF);  // 25 rows of a 32-wide glyph
  pictures::PutFonts(0, 0, 32, 32, 0, short_table);
  EXPECT_EQ(e2e::region_is(platform::screen(), 0, 0, 31, 24, 1), "");
  // The last 7 rows have no bytes in the table, yet they must be painted black over the white
  // screen, not skipped.
  EXPECT_EQ(e2e::region_is(platform::screen(), 0, 25, 31, 31, 0), "");
}

TEST(Pictures, GlyphFitsOnlyWhenTheWholeGlyphIsInTheTable) {
  struct Case {
    std::size_t table_bytes;
    int width, height, index;
    bool fits;
  };
  // Pairs on both sides of the limit: index 30 of a 32-byte glyph needs 31 * 32 = 992 bytes, index
  // 31 needs 1024. Index 14 of a 128-byte glyph needs 1920 bytes, index 15 needs 2048. A negative
  // index never fits.
  const Case cases[] = {
      {pictures::kBackBytes, 32, 8, 30, true},  {pictures::kBackBytes, 32, 8, 31, false},
      {pictures::kItemBytes, 32, 32, 14, true}, {pictures::kItemBytes, 32, 32, 15, false},
      {pictures::kItemBytes, 32, 32, -1, false}, {pictures::kTitleBytes, 640, 400, 0, true},
      {pictures::kTitleBytes, 640, 400, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.index) + " of " + std::to_string(c.table_bytes));
    EXPECT_EQ(pictures::GlyphFits(c.table_bytes, c.width, c.height, c.index), c.fits);
  }
}

Bytes counting_bytes(std::size_t size) {
  Bytes bytes(size);
  // Values run from 1 to 251 and repeat, never 0, so file bytes cannot be mistaken for padding.
  // The odd period also shows data shifted by a block of 256 or 512 bytes.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
  return bytes;
}

TEST(LoadPicture, ReadsAtMostTheLimitAndPadsShortFilesWithBlack) {
  struct Case {
    std::size_t file_bytes;
    std::size_t limit;
  };
  const Case cases[] = {{1500, 1000}, {1000, 1000}, {10, 1000}, {1, 2000}, {40000, 32000}, {8000, 32000}};
  const e2e::WorkDir dir(e2e::WorkDir::Pictures::kNone);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.file_bytes) + " bytes, limit " + std::to_string(c.limit));
    const Bytes file = counting_bytes(c.file_bytes);
    dir.write("picture", file);
    const auto got = pictures::LoadPicture(dir.file("picture").c_str(), c.limit);
    ASSERT_TRUE(got.has_value());
    // The expected result always has `limit` bytes: 1500 with limit 1000 keeps the first 1000, and
    // 10 with limit 1000 gives those 10 and 990 zeros.
    Bytes want(file.begin(), file.begin() + std::min(c.file_bytes, c.limit));
    want.resize(c.limit, 0);
    EXPECT_EQ(*got, want);
  }
}

TEST(LoadPicture, NothingForAnEmptyMissingOrFolderName) {
  const e2e::WorkDir dir(e2e::WorkDir::Pictures::kNone);
  // An empty file counts as no picture and is not padded to a black one, whereas a single byte is
  // already enough for a result.
  dir.write("empty", {});
  // Some systems let a folder be opened for reading and fail only at the read, so success in
  // opening is not enough.
  std::filesystem::create_directory(dir.file("folder"));
  for (const char* name : {"empty", "missing", "folder"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(pictures::LoadPicture(dir.file(name).c_str(), pictures::kBackBytes).has_value());
  }
}

}  // namespace
