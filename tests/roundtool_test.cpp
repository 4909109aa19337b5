// roundtool end to end: the real binary on small round and picture files
// made here, its PNG images decoded with libpng and compared with the
// editor's own headless screen.
#include <gtest/gtest.h>

#ifdef ROUNDTOOL_BINARY

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "round/round_file.h"
#include "support/grey_picture.h"
#include "support/harness.h"
#include "support/made_rounds.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::Bytes;
using e2e::bytes_of;
using e2e::has_hidden_files;
using e2e::lines_of;
using e2e::one_error_line;
using e2e::Picture;
using e2e::read_png;
using e2e::read_text;
using e2e::run_tool;
using e2e::ToolRun;
using e2e::WorkDir;
using rounds::RoundCell;
using rounds::RoundData;

// ----- rounds and pictures made in the tests -----

RoundCell tile(std::uint8_t back, std::uint8_t backmove = 0) { return RoundCell{back, backmove, 0, 0, 0, 0, 0}; }
// Arguments come in a different order from the struct's fields: code is first here but fourth in
// RoundCell, after enuge. item(3, 10, 1, 4) therefore gives item 3, enuge 10, itemmove 1, speed 4,
// amount 0, on a cell whose tile fields are zero.
RoundCell item(std::uint8_t code, std::uint8_t enuge = 0, std::uint8_t itemmove = 0, std::uint8_t speed = 0,
               std::uint8_t amount = 0) {
  return RoundCell{0, 0, enuge, code, itemmove, speed, amount};
}

// Every drawing rule of the view in one round: ladders (one in row 6, over
// the palette strip), walls with and without an item on them, each road
// glyph, a bridge, an item in row 0, and codes no editor stores.
RoundData drawing_round() {
  // The braces zero all 7 x 19 cells, and an all-zero cell is the empty one, so whatever is not
  // assigned below stays blank. The diff test also builds on this round, so changing cells (2,0),
  // (5,5) or (6,18) changes its expected lines.
  RoundData round{};
  round[2][0] = tile(5);
  round[6][10] = tile(5);
  round[1][18] = tile(8);
  // A wall (8) that also carries item 4 with itemmove 1 and speed 5, next to the bare wall in row
  // 1: the two cases of a wall with and without something on it.
  round[3][7] = RoundCell{8, 0, 0, 4, 1, 5, 0};
  round[6][3] = RoundCell{1, 0, 3, 13, 0, 0, 9};
  round[0][5] = item(3, 10, 1, 4);
  round[0][0] = tile(7, 1);
  // Each code doubles as its column, so tile 1 stands in column 1 and tile 9 in column 9, all in
  // row 4.
  for (std::uint8_t code : {1, 2, 3, 4, 9}) round[4][code] = tile(code);
  // Tile codes 6, 200 and 10 (row 2 below) are ones the check command reports as never stored by
  // the background editor. The tool has to draw them as the editor does, so they belong in the
  // comparison along with item codes 14, 15 and 255.
  round[5][1] = RoundCell{6, 0, 0, 2, 0, 0, 0};
  round[5][2] = RoundCell{200, 0, 0, 12, 0, 0, 0};
  round[5][3] = item(14);
  round[5][4] = item(15);
  round[5][5] = item(255);
  round[2][9] = tile(10);
  return round;
}

// Goes through ApplyRoundBytes instead of filling the fields by hand, so the round is what the
// shared loader makes of the bytes. The fields can take values no editor would store, which is
// what the render and JSON tests want.
RoundData random_round(unsigned seed) {
  RoundData round{};
  rounds::ApplyRoundBytes(e2e::random_round_bytes(seed), round);
  return round;
}

// Returns void because ASSERT_TRUE needs it. A failed write ends only this helper, and the calling
// test runs on with the failure recorded. `pixels` must hold width x height pixels of `format`
// without padding between rows, four bytes each for RGBA and one for grey.
void write_png(const fs::path& path, int width, int height, const std::vector<std::uint8_t>& pixels,
               png_uint_32 format) {
  // libpng's simplified interface expects a zeroed struct with its version set before the call, so
  // the braces matter as much as the field assignments.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  // The zeros stand for no conversion to 8 bits and a row stride that libpng works out from width
  // and format. The null pointer says there is no colour map.
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << image.message;
}

// `picture.grey` has one byte per pixel, so values between black and white reach the file as they
// are. The refusal test relies on that to plant a pixel of 128.
void write_grey_png(const fs::path& path, const Picture& picture) {
  write_png(path, picture.width, picture.height, picture.grey, PNG_FORMAT_GRAY);
}

// A one-bit grey PNG made by hand, whose image data is `rows` packed by
// zlib: a picture's header with any data behind it.
Bytes one_bit_png(std::uint32_t width, std::uint32_t height, const Bytes& rows) {
  // compressBound gives the worst case for the buffer. compress2 then overwrites packed_size with
  // the length really used, and the resize below cuts the unused tail, which would otherwise land
  // in the IDAT chunk.
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  Bytes packed(packed_size);
  EXPECT_EQ(compress2(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()), 9), Z_OK);
  packed.resize(packed_size);
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // PNG numbers go highest byte first: a width of 320 is pushed as 00 00 01 40.
  const auto put_word = [](Bytes& out, std::uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(word >> shift));
  };
  // The length word counts the data alone, while the checksum covers the four type letters and the
  // data. That is why both are first joined in `typed`, and why an empty IEND still gets a
  // checksum over its name.
  const auto put_chunk = [&](const char* type, const Bytes& data) {
    put_word(png, static_cast<std::uint32_t>(data.size()));
    // Takes exactly four letters, leaving out the terminating zero of the string literal.
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    put_word(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
  };
  Bytes header;
  put_word(header, width);
  put_word(header, height);
  header.insert(header.end(), {1, 0, 0, 0, 0});  // one bit of grey, not interlaced
  put_chunk("IHDR", header);
  put_chunk("IDAT", packed);
  put_chunk("IEND", {});
  return png;
}

// A picture of at most 640 x 400 on an otherwise black screen, so that the
// harness's glyph checks apply to it.
platform::Framebuffer as_screen(const Picture& picture) {
  // Only a value of exactly 255 becomes a lit pixel. Anything darker, such as a faint grid line,
  // is lost here, so tests that care about grey values read the Picture directly.
  platform::Framebuffer screen;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) screen.set_pixel(x, y, picture.at(x, y) == 255);
  }
  return screen;
}

// Copies the table straight into the screen's bits, so it must have the framebuffer's own layout
// and be no longer than its storage: std::copy does not check the destination.
platform::Framebuffer screen_of_table(const Bytes& title) {
  platform::Framebuffer screen;
  std::copy(title.begin(), title.end(), screen.bits().begin());
  return screen;
}

// From the main menu, the load command with `name` typed over the offered
// "round.1"; the key script then ends and the editor writes its screen.
std::string load_keys(const std::string& name) {
  // Seven backspaces because "round.1" has seven characters. If the offered name changes length,
  // this count has to follow, or part of the old name stays in front of the typed one.
  return std::string("1\r1\r") + std::string(7, e2e::kBackspace) + name + "\r";
}

constexpr int kAreaLeft = 16;
constexpr int kAreaTop = 18;
constexpr int kAreaRight = 623;
constexpr int kAreaBottom = 361;  // the view clears row 6's tile line too

// ----- render -----

struct RenderCase {
  // Also becomes part of the test's name through the generator at the end of the suite, so it may
  // contain only letters, digits and underscores and must be unique within the list.
  const char* name;
  Bytes bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RenderCase. Without it a failing case would be reported as a dump of the struct's raw bytes.
void PrintTo(const RenderCase& render_case, std::ostream* out) { *out << render_case.name; }

class RoundtoolRenderMatchesEditor : public testing::TestWithParam<RenderCase> {};

// The editor and the tool read the same file, and the editor's screen serves as the expected
// picture. No image is stored with the tests, so a deliberate change to the editor's drawing needs
// the same change in the tool, not new reference files.
TEST_P(RoundtoolRenderMatchesEditor, InsideTheRoundAreaPixelForPixel) {
  const WorkDir dir;
  dir.write("level.a", GetParam().bytes);
  const e2e::Run editor = e2e::run_editor(dir, load_keys("level.a"));
  // A run that ends because its key script is used up is expected to return 3, not 0. Any other
  // status means the editor left by another way and its screen is not the one to compare.
  ASSERT_EQ(editor.status, 3) << editor.error_text;

  const ToolRun tool = run_tool(dir.path(), {"render", "level.a", "-o", "level.png"});
  ASSERT_EQ(tool.status, 0) << tool.err;
  const auto picture = read_png(dir.file("level.png"));
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 640);
  ASSERT_EQ(picture->height, 400);
  const platform::Framebuffer rendered = as_screen(*picture);
  // The helper returns text that is empty when the regions agree, so comparing with "" prints its
  // description on failure. Only the round area is compared, since the editor's screen has other
  // things around it that the tool does not draw.
  EXPECT_EQ(e2e::same_region(rendered, editor.screen, kAreaLeft, kAreaTop, kAreaRight, kAreaBottom), "");
  // Outside the view's blocks the picture stays black.
  EXPECT_EQ(e2e::region_is(rendered, 0, 18, 15, 399, 0), "");
  EXPECT_EQ(e2e::region_is(rendered, 624, 0, 639, 399, 0), "");
}

// The short file is one whole cell (wall 8 with item 5) and then three of the next cell's seven
// bytes, which cuts a cell in the middle. With the empty file it shows that render accepts any
// length and treats what is not there as the editor does.
INSTANTIATE_TEST_SUITE_P(
    Roundtool, RoundtoolRenderMatchesEditor,
    testing::Values(RenderCase{"every_drawing_rule", bytes_of(drawing_round())},
                    RenderCase{"random_bytes", bytes_of(random_round(7))},
                    RenderCase{"short_file", Bytes{8, 0, 0, 5, 0, 0, 0, 5, 0, 0}},
                    RenderCase{"long_file", [] {
                                 Bytes bytes = bytes_of(random_round(8));
                                 // Adds 69 bytes of 0xFF behind the 931 that make a round. Were
                                 // they read into any cell, they would show as codes that the
                                 // editor's screen does not have.
                                 bytes.resize(1000, 0xFF);
                                 return bytes;
                               }()},
                    RenderCase{"empty_file", Bytes{}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two folders differ on purpose. The editor gets the bundled pictures as files beside the
// round, while the tool gets none and has to find the artwork by itself; equal pixels then prove
// that it found the same artwork.
TEST(RoundtoolRender, FallsBackToTheBundledArtworkLikeTheEditorWithIt) {
  // The bundled pictures are made by a build step, so a tree without them skips the test instead
  // of failing it.
  if (!fs::exists(fs::path(ROUNDEDIT_WORK_DIR) / "back.fnt")) GTEST_SKIP() << "bundled pictures not built";
  const WorkDir editor_dir(WorkDir::Pictures::kBundled);
  const WorkDir tool_dir(WorkDir::Pictures::kNone);
  editor_dir.write("r", bytes_of(drawing_round()));
  tool_dir.write("r", bytes_of(drawing_round()));
  const e2e::Run editor = e2e::run_editor(editor_dir, load_keys("r"));
  ASSERT_EQ(editor.status, 3) << editor.error_text;
  // Without -o the picture takes the round's name with .png added, which is why r.png is read
  // next.
  ASSERT_EQ(run_tool(tool_dir.path(), {"render", "r"}).status, 0);
  const auto picture = read_png(tool_dir.file("r.png"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(e2e::same_region(as_screen(*picture), editor.screen, kAreaLeft, kAreaTop, kAreaRight, kAreaBottom), "");
}

// Only the `assets` folder holds the test pictures. The folder the tool runs in has none, so
// matching glyphs can only have come through --assets.
TEST(RoundtoolRender, AssetsFolderGivesThePictures) {
  const WorkDir assets;
  const WorkDir here(WorkDir::Pictures::kNone);
  RoundData round{};
  round[3][4] = RoundCell{7, 0, 0, 6, 0, 0, 0};
  here.write("r", bytes_of(round));
  ASSERT_EQ(run_tool(here.path(), {"render", "r", "--assets", assets.path().string()}).status, 0);
  const auto picture = read_png(here.file("r.png"));
  ASSERT_TRUE(picture);
  const platform::Framebuffer screen = as_screen(*picture);
  // Column 4 starts at 16 + 32 * 4 = 144 and row 3's tile at 18 + 56 * 3 = 186. The tile is 8
  // lines high, and the item's 32 lines end right above it, from 154 to 185.
  EXPECT_EQ(e2e::glyph_at(screen, 16 + 32 * 4, 18 + 56 * 3, 32, 8, e2e::test_back(), 7), "");
  EXPECT_EQ(e2e::glyph_at(screen, 16 + 32 * 4, 18 + 56 * 3 - 32, 32, 32, e2e::test_item(), 6), "");
}

// The plain picture is the reference: each option is checked as a change to it, so this test needs
// no knowledge of how cells are drawn. The combined run at the end checks only the size.
TEST(RoundtoolRender, CropScaleAndGrid) {
  const WorkDir dir;
  dir.write("r", bytes_of(drawing_round()));
  ASSERT_EQ(run_tool(dir.path(), {"render", "r", "-o", "full.png"}).status, 0);
  ASSERT_EQ(run_tool(dir.path(), {"render", "r", "--crop", "-o", "crop.png"}).status, 0);
  ASSERT_EQ(run_tool(dir.path(), {"render", "r", "--scale", "3", "-o", "big.png"}).status, 0);
  ASSERT_EQ(run_tool(dir.path(), {"render", "r", "--grid", "-o", "grid.png"}).status, 0);
  ASSERT_EQ(run_tool(dir.path(), {"render", "r", "--grid", "--crop", "--scale", "2", "-o", "all.png"}).status, 0);
  const Picture full = *read_png(dir.file("full.png"));
  const Picture crop = *read_png(dir.file("crop.png"));
  const Picture big = *read_png(dir.file("big.png"));
  const Picture grid = *read_png(dir.file("grid.png"));
  const Picture all = *read_png(dir.file("all.png"));

  ASSERT_EQ(crop.width, 608);
  ASSERT_EQ(crop.height, 360);
  for (int y = 0; y < crop.height; ++y) {
    for (int x = 0; x < crop.width; ++x) ASSERT_EQ(crop.at(x, y), full.at(x + 16, y + 18)) << x << ", " << y;
  }
  ASSERT_EQ(big.width, 1920);
  ASSERT_EQ(big.height, 1200);
  for (int y = 0; y < big.height; ++y) {
    // Integer division maps each 3 x 3 block back to one source pixel: x = 3, 4 and 5 all read
    // column 1. Smoothing between pixels would fail here.
    for (int x = 0; x < big.width; ++x) ASSERT_EQ(big.at(x, y), full.at(x / 3, y / 3)) << x << ", " << y;
  }
  // Grid lines are faint and only where the picture is black.
  int faint = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (full.at(x, y) == 255) {
        ASSERT_EQ(grid.at(x, y), 255) << x << ", " << y;
      } else if (grid.at(x, y) != 0) {
        // Below half brightness, so a line can be told from drawn pixels, which are 255. Counting
        // these pixels keeps the loop from passing when no grid was drawn at all.
        ASSERT_LT(grid.at(x, y), 128) << x << ", " << y;
        ++faint;
      }
    }
  }
  EXPECT_GT(faint, 0);
  // x = 16 + 32 * 12 = 400 is where column 12 begins. Five pixels further right, inside the
  // column, the same line of the picture must still be black.
  EXPECT_NE(grid.at(16 + 32 * 12, 200), 0);   // a column's left edge in an empty cell
  EXPECT_EQ(grid.at(16 + 32 * 12 + 5, 200), 0);
  EXPECT_NE(grid.at(400, 56 * 4 - 14), 0);  // the top of row 4's upper block
  // Cropping comes before scaling: 608 x 2 = 1216 and 360 x 2 = 720.
  EXPECT_EQ(all.width, 1216);
  EXPECT_EQ(all.height, 720);
}

// With several rounds, -o names a folder, which the tool makes itself. The extension is added and
// not exchanged, so b.1 becomes b.1.png, and sub/c loses its folder and becomes c.png.
TEST(RoundtoolRender, SeveralRoundsIntoAFolder) {
  const WorkDir dir;
  dir.write("a", bytes_of(drawing_round()));
  dir.write("b.1", bytes_of(random_round(1)));
  fs::create_directory(dir.file("sub"));
  // 931 bytes = 7 rows x 19 columns x 7 fields, all zero: a complete file of the empty round. The
  // same expression serves as the plain valid file throughout these tests.
  dir.write("sub/c", Bytes(931, 0));
  const ToolRun run = run_tool(dir.path(), {"render", "a", "b.1", "sub/c", "-o", "pictures"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const char* name : {"a.png", "b.1.png", "c.png"}) {
    const auto picture = read_png(dir.file("pictures") / name);
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->width, 640);
  }
  EXPECT_FALSE(has_hidden_files(dir.path()));
}

TEST(RoundtoolRender, APictureThatHoldsTheSameBytesIsLeftAlone) {
  const WorkDir dir;
  dir.write("r", bytes_of(drawing_round()));
  ASSERT_EQ(run_tool(dir.path(), {"render", "r"}).status, 0);
  // A year back is far beyond the resolution of any file clock, so even a rewrite with identical
  // content would show in the time stamp.
  const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  fs::last_write_time(dir.file("r.png"), long_ago);
  ASSERT_EQ(run_tool(dir.path(), {"render", "r", "--force"}).status, 0);
  EXPECT_EQ(fs::last_write_time(dir.file("r.png")), long_ago);

  const Bytes before = dir.read("r.png");
  // The counterpart: with another round behind it, the same command must write. Without this half,
  // a tool that never replaced a picture would pass.
  dir.write("r", bytes_of(random_round(9)));
  ASSERT_EQ(run_tool(dir.path(), {"render", "r", "--force"}).status, 0);
  EXPECT_NE(dir.read("r.png"), before);
  EXPECT_NE(fs::last_write_time(dir.file("r.png")), long_ago);
}

// The bad name stands between two good ones, so the test shows both that the picture before it is
// kept and that the run goes on to the one after it. The exit status still reports the failure.
TEST(RoundtoolRender, AnUnreadableRoundSpoilsOnlyItsOwnPicture) {
  const WorkDir dir;
  dir.write("a", bytes_of(drawing_round()));
  dir.write("c", bytes_of(drawing_round()));
  const ToolRun run = run_tool(dir.path(), {"render", "a", "missing", "c", "-o", "out"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "cannot read missing: No such file or directory"));
  EXPECT_TRUE(fs::exists(dir.file("out/a.png")));
  EXPECT_FALSE(fs::exists(dir.file("out/missing.png")));
  EXPECT_TRUE(fs::exists(dir.file("out/c.png")));
}

TEST(RoundtoolRender, RefusalsLeaveNoFile) {
  const WorkDir dir;
  dir.write("r", bytes_of(drawing_round()));
  fs::create_directories(dir.file("x"));
  fs::create_directories(dir.file("y"));
  dir.write("x/r", Bytes(931, 0));
  dir.write("y/r", Bytes(931, 0));

  // Output names lose the folder, so both inputs map to out/r.png. The clash is found before any
  // work starts: not even the output folder may exist afterwards.
  ToolRun run = run_tool(dir.path(), {"render", "x/r", "y/r", "-o", "out"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "x/r and y/r would both be rendered to out/r.png"));
  EXPECT_FALSE(fs::exists(dir.file("out")));

  run = run_tool(dir.path(), {"render", "r", "-o", "no/such/folder.png"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "cannot write no/such/folder.png: No such file or directory"));

  run = run_tool(dir.path(), {"render", "x"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "cannot read x: it is a folder"));
  EXPECT_FALSE(fs::exists(dir.file("x.png")));

  run = run_tool(dir.path(), {"render", "r", "--assets", "no-such-folder"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "the assets folder no-such-folder is not a folder"));

  // An empty picture file is an error, unlike an absent one, for which the bundled artwork steps
  // in. This overwrites the folder's good back.fnt, so any further render that should succeed has
  // to go above it.
  dir.write("back.fnt", Bytes{});
  run = run_tool(dir.path(), {"render", "r"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "cannot read the picture file ./back.fnt: no byte can be read from it"));
  // None of the runs above was able to write r.png either, so this one check covers the whole
  // test.
  EXPECT_FALSE(fs::exists(dir.file("r.png")));
  EXPECT_FALSE(has_hidden_files(dir.path()));
}

TEST(RoundtoolRender, ProgressBarOnATerminalForManyFiles) {
  const WorkDir dir;
  std::vector<std::string> args{"render"};
  for (int i = 0; i < 12; ++i) {
    dir.write("r" + std::to_string(i), Bytes(931, 0));
    args.push_back("r" + std::to_string(i));
  }
  args.insert(args.end(), {"-o", "out", "--force"});
  // The empty string is standard input, and true gives the run a terminal. The same arguments
  // without a terminal must leave standard error empty, so that logs and scripts see no progress
  // output.
  const ToolRun on_terminal = run_tool(dir.path(), args, "", true);
  EXPECT_EQ(on_terminal.status, 0);
  EXPECT_NE(on_terminal.err.find("12/12"), std::string::npos) << on_terminal.err;
  const ToolRun on_file = run_tool(dir.path(), args);
  EXPECT_EQ(on_file.err, "");
}

// ----- show, check, diff -----

TEST(RoundtoolShow, MapWithLegendAndCellList) {
  // No picture files are needed, since these commands work on codes and names alone.
  const WorkDir dir(WorkDir::Pictures::kNone);
  RoundData round{};
  round[0][0] = tile(7, 1);
  round[1][2] = RoundCell{1, 0, 0, 1, 1, 0, 0};
  round[6][3] = RoundCell{8, 0, 3, 13, 0, 0, 9};
  // Code 200 has no name. It must appear as ? in the map and as a bare number in the cell list.
  round[6][18] = item(200);
  dir.write("r", bytes_of(round));

  const ToolRun map = run_tool(dir.path(), {"show", "r"});
  EXPECT_EQ(map.status, 0) << map.err;
  const std::vector<std::string> lines = lines_of(map.out);
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[0], "r: 931 bytes");
  // Tens digits of the column numbers. After the seven characters of the row label come ten blanks
  // for columns 0 to 9 and nine ones for columns 10 to 18.
  EXPECT_EQ(lines[2], "                 111111111");
  EXPECT_EQ(lines[3], "       0123456789012345678");
  // From here each row takes two lines: items of row r are at index 4 + 2 * r and tiles at 5 + 2 *
  // r, so row 6 is at 16 and 17.
  EXPECT_EQ(lines[4], "0 item ...................");
  EXPECT_EQ(lines[5], "  tile D..................");
  EXPECT_EQ(lines[6], "1 item ..J................");
  EXPECT_EQ(lines[7], "  tile ..1................");
  EXPECT_EQ(lines[16], "6 item ...X..............?");
  EXPECT_EQ(lines[17], "  tile ...B...............");
  // The legend explains only the symbols this map uses. Ladders, for instance, are missing from it
  // because the round has none.
  EXPECT_EQ(lines[19], "tiles:  . BLANK (no tile)  1 GILL (road)  D DARI (bridge)  B BYUCK (wall)");
  EXPECT_EQ(lines[20], "items:  . BLANK (no item)  J JUINGONG (hero)  X BOX (box)  ? no item (code 14..255)");

  const ToolRun cells = run_tool(dir.path(), {"show", "r", "--cells"});
  EXPECT_EQ(cells.status, 0);
  // Only cells with something in them are listed, by row and then by column. The whole text is
  // compared, so column widths and blanks at the end of a value count too.
  EXPECT_EQ(cells.out,
            "r: 931 bytes\n\n"
            "row col back        backmove enuge item          itemmove speed amount\n"
            "0   0   7 (DARI)    1        0     0 (BLANK)     0        0     0\n"
            "1   2   1 (GILL)    0        0     1 (JUINGONG)  1        0     0\n"
            "6   3   8 (BYUCK)   0        3     13 (BOX)      0        0     9\n"
            "6   18  0 (BLANK)   0        0     200           0        0     0\n");
}

TEST(RoundtoolShow, ShortFileAndReadError) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  // Eight bytes: one whole cell with tile 9, then the first byte of the next, a ladder (5). The
  // map shows both as 9S, so a cell cut short keeps the fields it did get. A short file is a
  // remark here and not an error.
  dir.write("short", Bytes{9, 0, 0, 0, 0, 0, 0, 5});
  const ToolRun run = run_tool(dir.path(), {"show", "short"});
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = lines_of(run.out);
  EXPECT_EQ(lines[0], "short: 8 bytes, short: the cells it does not reach are empty");
  EXPECT_EQ(lines[5], "  tile 9S.................");
  const ToolRun missing = run_tool(dir.path(), {"show", "nothing"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(one_error_line(missing, "cannot read nothing: No such file or directory"));
}

// One cell placed in an otherwise empty round, with the lines that check must print for it. An
// empty list means that the cell must pass. The findings are compared in order, so they are
// written in the order the tool prints them.
struct CheckCase {
  const char* what;
  int row;
  int column;
  RoundCell cell;
  std::vector<std::string> findings;  // after "FILE: "
};

// Which fields count depends on the item. Case "fire's first move and speed" sets all four fields
// to 1 on item 11, yet only itemmove and speed are reported, because a fire uses enuge and amount.
// A cell can break several rules at once: tile 255 with a first move gives two lines, tile first.
const std::vector<CheckCase> kCheckCases{
    {"road", 0, 1, tile(1), {}},
    {"bridge with its first move", 0, 2, tile(7, 1), {}},
    {"ladder in row 1", 1, 0, tile(5), {}},
    {"ladder in row 5", 5, 0, tile(5), {}},
    {"wall in row 6", 6, 0, tile(8), {}},
    {"creature with its fields", 3, 3, RoundCell{1, 0, 200, 9, 1, 99, 0}, {}},
    {"fire", 2, 2, item(11, 12, 0, 0, 44), {}},
    {"box", 2, 2, item(13, 7, 0, 0, 255), {}},
    {"gubook", 2, 2, item(7, 0, 1, 20), {}},
    {"ladder in row 0", 0, 3, tile(5), {"row 0, column 3, back 5 (SADARI): a ladder stands only in rows 1 to 5"}},
    {"ladder in row 6", 6, 4, tile(5), {"row 6, column 4, back 5 (SADARI): a ladder stands only in rows 1 to 5"}},
    {"wall in row 0", 0, 18, tile(8), {"row 0, column 18, back 8 (BYUCK): a wall stands only in rows 1 to 6"}},
    {"item in row 0", 0, 7, item(12), {"row 0, column 7, item 12 (CROSS): an item stands only in rows 1 to 6"}},
    {"first move off a bridge", 2, 5, tile(1, 1),
     {"row 2, column 5, backmove 1: only a bridge (DARI) has a first move"}},
    {"tile code 6", 3, 0, tile(6), {"row 3, column 0, back 6: no tile code the background editor stores (0 to 5, 7 to 9)"}},
    {"tile code 10", 3, 1, tile(10), {"row 3, column 1, back 10: no tile code the background editor stores (0 to 5, 7 to 9)"}},
    {"tile code 255 with a first move", 3, 2, tile(255, 4),
     {"row 3, column 2, back 255: no tile code the background editor stores (0 to 5, 7 to 9)",
      "row 3, column 2, backmove 4: only a bridge (DARI) has a first move"}},
    {"item code 14", 4, 0, item(14), {"row 4, column 0, item 14: no item code the item editor stores (0 to 13)"}},
    {"item code 255 with fields", 4, 1, item(255, 1),
     {"row 4, column 1, item 255: no item code the item editor stores (0 to 13)",
      "row 4, column 1, enuge 1: the item code 255 does not use it"}},
    {"fields of no item", 4, 2, item(0, 0, 0, 3),
     {"row 4, column 2, speed 3: a cell without an item does not use it"}},
    {"juingong's speed", 4, 3, item(1, 0, 1, 3), {"row 4, column 3, speed 3: a JUINGONG does not use it"}},
    {"gubook's energy", 4, 4, item(7, 5, 1, 2), {"row 4, column 4, enuge 5: a GUBOOK does not use it"}},
    {"fire's first move and speed", 4, 5, item(11, 1, 1, 1, 1),
     {"row 4, column 5, itemmove 1: a FIRE does not use it", "row 4, column 5, speed 1: a FIRE does not use it"}},
    {"creature's amount", 4, 6, item(2, 1, 1, 1, 1), {"row 4, column 6, amount 1: a GWESIN does not use it"}},
    {"cross's fields", 4, 7, item(12, 1, 0, 0, 2),
     {"row 4, column 7, enuge 1: a CROSS does not use it", "row 4, column 7, amount 2: a CROSS does not use it"}},
    {"box's first move", 4, 8, item(13, 0, 1), {"row 4, column 8, itemmove 1: a BOX does not use it"}},
};

TEST(RoundtoolCheck, EachRuleCellByCell) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  std::vector<std::string> args{"check"};
  for (std::size_t i = 0; i < kCheckCases.size(); ++i) {
    RoundData round{};
    round[kCheckCases[i].row][kCheckCases[i].column] = kCheckCases[i].cell;
    // The index is the file name and the key for looking up results, so rows can be added to the
    // table anywhere without other changes.
    const std::string name = "case" + std::to_string(i);
    dir.write(name, bytes_of(round));
    args.push_back(name);
  }
  // One run for the whole table; each finding line names its file.
  const ToolRun run = run_tool(dir.path(), args);
  // One status for the whole run: a single file with findings is enough for 1, however many pass.
  EXPECT_EQ(run.status, 1) << run.err;
  std::map<std::string, std::vector<std::string>> found;
  for (const std::string& line : lines_of(run.out)) {
    // Cuts at the first ": " only, because the findings contain it as well. "case9: row 0, column
    // 3, back 5 (SADARI): a ladder..." must be split after case9.
    const auto colon = line.find(": ");
    found[line.substr(0, colon)].push_back(line.substr(colon + 2));
  }
  for (std::size_t i = 0; i < kCheckCases.size(); ++i) {
    // For a case without output, operator[] adds an empty list, which equals the empty findings of
    // a cell that passes. Unexpected lines for such a case therefore fail here too.
    EXPECT_EQ(found["case" + std::to_string(i)], kCheckCases[i].findings) << kCheckCases[i].what;
  }
}

TEST(RoundtoolCheck, LengthAndExitStatus) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  // One file of the right length, one a byte under and one well over. All hold zeros, so no cell
  // rule can add a finding.
  dir.write("clean", Bytes(931, 0));
  dir.write("short", Bytes(930, 0));
  dir.write("long", Bytes(1000, 0));
  ToolRun run = run_tool(dir.path(), {"check", "clean"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  // Lengths are still reported with --any-size, and they count as findings, so the status is 1.
  run = run_tool(dir.path(), {"check", "clean", "short", "long", "--any-size"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "short: length 930 bytes, not 931\nlong: length 1000 bytes, not 931\n");
  // A read error outranks findings: the status is 2 and not 1, but the finding for the readable
  // file is still printed.
  run = run_tool(dir.path(), {"check", "short", "missing", "--any-size"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "short: length 930 bytes, not 931\n");
  EXPECT_TRUE(one_error_line(run, "cannot read missing: No such file or directory"));
}

TEST(RoundtoolDiff, FieldByFieldWithDiffsExitStatus) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  RoundData a = drawing_round();
  RoundData b = a;
  // The changes are made out of order, (6,18) before (5,5), while the expected lines run by row
  // and column. Cell (6,18) has no item, so its speed has no use there, but diff compares raw
  // fields and reports it all the same.
  b[2][0].back = 7;
  b[2][0].backmove = 1;
  b[6][18].speed = 42;
  b[5][5].item = 3;
  dir.write("a", bytes_of(a));
  dir.write("b", bytes_of(b));
  ToolRun run = run_tool(dir.path(), {"diff", "a", "b"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "row 2, column 0, back: 5 (SADARI) -> 7 (DARI)\n"
            "row 2, column 0, backmove: 0 -> 1\n"
            "row 5, column 5, item: 255 -> 3 (MIRA)\n"
            "row 6, column 18, speed: 0 -> 42\n");
  // The exit statuses follow the diff program: 0 for equal, 1 for different, 2 for trouble.
  run = run_tool(dir.path(), {"diff", "a", "a"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");

  // Read as the editor loads them: a short file is the empty round beyond.
  dir.write("zeros", Bytes(931, 0));
  // Five bytes are less than one cell.
  dir.write("short", Bytes(5, 0));
  EXPECT_EQ(run_tool(dir.path(), {"diff", "zeros", "short"}).status, 0);

  run = run_tool(dir.path(), {"diff", "a", "missing"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "cannot read missing: No such file or directory"));
}

// ----- export and import -----

TEST(RoundtoolJson, RoundTripsEveryByteValue) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  // Random bytes include codes and fields the check command complains about, and the JSON form has
  // to carry those unchanged as well. From the second pass on the output files exist already,
  // hence --force.
  for (unsigned seed : {1u, 2u, 3u}) {
    const Bytes original = bytes_of(random_round(seed));
    dir.write("r", original);
    ASSERT_EQ(run_tool(dir.path(), {"export", "r", "-o", "r.json", "--force"}).status, 0);
    ASSERT_EQ(run_tool(dir.path(), {"import", "r.json", "-o", "back", "--force"}).status, 0);
    EXPECT_EQ(dir.read("back"), original) << "seed " << seed;
  }
  // Standard output and standard input give the same.
  const ToolRun exported = run_tool(dir.path(), {"export", "r"});
  // r and r.json are those of the last seed here, left behind by the loop.
  EXPECT_EQ(exported.out, read_text(dir.file("r.json")));
  // "-" stands for standard input, which gets the text that export printed.
  ASSERT_EQ(run_tool(dir.path(), {"import", "-", "-o", "again"}, exported.out).status, 0);
  EXPECT_EQ(dir.read("again"), dir.read("r"));
}

// The fuzz target of round files takes its inputs as JSON too: its length
// limit must let a whole export through, the longest one (every field three
// digits long) included, or the seeds of whole rounds are cut.
TEST(RoundtoolJson, FuzzInputsHoldTheLongestExport) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  // 255 is three digits in each of the 931 fields, which no other byte value exceeds in length, so
  // no round exports to more text than this one.
  dir.write("r", Bytes(rounds::kRoundFileBytes, 255));
  ASSERT_EQ(run_tool(dir.path(), {"export", "r", "-o", "r.json"}).status, 0);
  const std::size_t longest = dir.read("r.json").size();
  std::ifstream script(std::string(ROUNDEDIT_SOURCE_DIR) + "/fuzz/run.sh");
  const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
  // Must match the script's spelling exactly, as the number is read from the characters right
  // after it. std::stoul stops at the first non-digit and throws if there is no digit at all.
  const std::string key = "[fuzz_round_file]=";
  const std::size_t at = text.find(key);
  // Has to stop the test: adding the key's length to npos would wrap round to a small offset, and
  // the number would be read from an unrelated place in the script.
  ASSERT_NE(at, std::string::npos);
  EXPECT_GE(std::stoul(text.substr(at + key.size())), longest);
}

TEST(RoundtoolJson, DocumentShape) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  RoundData round{};
  round[2][5] = RoundCell{1, 2, 3, 4, 5, 6, 7};
  Bytes bytes = bytes_of(round);
  // 400 bytes hold 57 whole cells, which is rows 0 to 2, and one byte of the cell at (3,0). The
  // cell under test is number 2 * 19 + 5 = 43, at bytes 301 to 307, so it survives the cut.
  bytes.resize(400);  // a short file: the rest is the empty round
  dir.write("r", bytes);
  const ToolRun run = run_tool(dir.path(), {"export", "r"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto document = nlohmann::json::parse(run.out);
  EXPECT_EQ(document["format"], "roundedit round");
  EXPECT_EQ(document["version"], 1);
  // A short file still exports all 7 rows of 19 cells. These sizes are asserted before any cell is
  // read, because operator[] on a const json does not check that the element exists.
  ASSERT_EQ(document["rows"].size(), 7u);
  ASSERT_EQ(document["rows"][6].size(), 19u);
  EXPECT_EQ(document["rows"][2][5],
            nlohmann::json({{"back", 1}, {"backmove", 2}, {"enuge", 3}, {"item", 4}, {"itemmove", 5},
                            {"speed", 6}, {"amount", 7}}));
  EXPECT_EQ(document["rows"][6][18]["amount"], 0);
  // Checked on the raw text because the parsed form sorts its keys and forgets layout. Each cell
  // has a line of its own, with the fields in the order they have in the file.
  EXPECT_NE(run.out.find("\n      {\"back\":1,\"backmove\":2,\"enuge\":3,\"item\":4,\"itemmove\":5,\"speed\":6,\"amount\":7},\n"),
            std::string::npos);
}

struct ImportRefusal {
  const char* what;
  // Receives its own copy of a valid document and spoils one place in it, so the message can only
  // be about that place.
  std::function<void(nlohmann::json&)> change;
  std::string message;  // after "IN.json: "
};

TEST(RoundtoolJson, ImportRefusesAndNamesThePlace) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  dir.write("r", bytes_of(random_round(4)));
  const nlohmann::json valid = nlohmann::json::parse(run_tool(dir.path(), {"export", "r"}).out);
  // Each message gives the path to the fault and the offending value. The huge number is the
  // largest unsigned 64-bit one: cut down to a byte it would be 255 and pass, so the range has to
  // be checked on the full value.
  const std::vector<ImportRefusal> refusals{
      {"missing field", [](auto& d) { d["rows"][2][5].erase("speed"); }, "rows[2][5].speed: missing"},
      {"above 255", [](auto& d) { d["rows"][2][5]["speed"] = 300; }, "rows[2][5].speed: 300 is outside 0..255"},
      {"negative", [](auto& d) { d["rows"][0][0]["back"] = -1; }, "rows[0][0].back: -1 is outside 0..255"},
      {"huge", [](auto& d) { d["rows"][6][18]["amount"] = 18446744073709551615ull; },
       "rows[6][18].amount: 18446744073709551615 is outside 0..255"},
      {"fraction", [](auto& d) { d["rows"][1][1]["item"] = 2.5; }, "rows[1][1].item: 2.5 is not a whole number"},
      {"text", [](auto& d) { d["rows"][1][1]["item"] = "7"; }, "rows[1][1].item: \"7\" is not a whole number"},
      {"six rows", [](auto& d) { d["rows"].erase(6); }, "rows: 6 rows, expected 7"},
      {"eight rows", [](auto& d) { d["rows"].push_back(d["rows"][0]); }, "rows: 8 rows, expected 7"},
      {"eighteen cells", [](auto& d) { d["rows"][3].erase(0); }, "rows[3]: 18 cells, expected 19"},
      {"twenty cells", [](auto& d) { d["rows"][3].push_back(d["rows"][3][0]); }, "rows[3]: 20 cells, expected 19"},
      {"row not an array", [](auto& d) { d["rows"][4] = 1; }, "rows[4]: 1 is not an array of 19 cells"},
      {"rows not an array", [](auto& d) { d["rows"] = {{"a", 1}}; }, "rows: an object is not an array of 7 rows"},
      {"cell not an object", [](auto& d) { d["rows"][1][0] = 5; }, "rows[1][0]: 5 is not an object of seven fields"},
      {"no rows", [](auto& d) { d.erase("rows"); }, "rows: missing"},
      {"not an object", [](auto& d) { d = nlohmann::json::array(); }, "the document: not an object with \"rows\""},
      {"other version", [](auto& d) { d["version"] = 2; }, "version: 2 is not 1"},
      {"other format", [](auto& d) { d["format"] = "tmx"; }, "format: \"tmx\" is not \"roundedit round\""},
  };
  for (const ImportRefusal& refusal : refusals) {
    nlohmann::json document = valid;
    refusal.change(document);
    // Written anew for each case. With --force nothing but the refusal itself protects this file,
    // so its three bytes show that the document is judged before the output is touched.
    dir.write("target", Bytes{1, 2, 3});
    const ToolRun run = run_tool(dir.path(), {"import", "-", "-o", "target", "--force"}, document.dump());
    EXPECT_EQ(run.status, 2) << refusal.what;
    EXPECT_TRUE(one_error_line(run, "-: " + refusal.message)) << refusal.what;
    EXPECT_EQ(dir.read("target"), (Bytes{1, 2, 3})) << refusal.what;
  }
  // A cell nested deeper than any recursive writer could quote.
  std::string deep = valid.dump();
  const std::string first_cell = valid["rows"][0][0].dump();
  // Built as text, not as a json value. The first match is the cell at rows[0][0], since no other
  // cell comes before it in the text, even if another had equal content.
  deep.replace(deep.find(first_cell), first_cell.size(), std::string(1000000, '[') + std::string(1000000, ']'));
  const ToolRun nested = run_tool(dir.path(), {"import", "-", "-o", "target", "--force"}, deep);
  EXPECT_EQ(nested.status, 2);
  // A real document has four levels: the object, rows, a row and a cell. The path names the sixth
  // level, two arrays inside the cell, as the point where reading stops.
  EXPECT_TRUE(one_error_line(
      nested, "-: rows[0][0][0][0]: arrays and objects nested deeper than a round's document has them"));

  // Unknown keys are left for other programs.
  nlohmann::json annotated = valid;
  annotated["rows"][0][0]["note"] = "start";
  annotated["author"] = "someone";
  // dump() writes the keys alphabetically, so this also shows that import does not depend on the
  // order in which export writes the fields.
  EXPECT_EQ(run_tool(dir.path(), {"import", "-", "-o", "target", "--force"}, annotated.dump()).status, 0);
  EXPECT_EQ(dir.read("target"), dir.read("r"));
}

TEST(RoundtoolJson, ImportOfNoJsonOrNoFile) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  // A fixed seed gives the same junk on every run and platform, since the standard defines this
  // generator's output.
  std::mt19937 random(5);
  std::string junk(3000, '\0');
  for (char& byte : junk) byte = static_cast<char>(random());
  const std::vector<std::pair<std::string, std::string>> inputs{
      {"{\"rows\": [", "not JSON: "},
      {junk, "not JSON: "},
      // Refused where it nests too deep, before its end shows it is no JSON.
      {std::string(100000, '['), "[0][0][0][0][0]: arrays and objects nested deeper"}};
  for (const auto& [text, refusal] : inputs) {
    dir.write("in.json", Bytes(text.begin(), text.end()));
    const ToolRun run = run_tool(dir.path(), {"import", "in.json", "-o", "out"});
    EXPECT_EQ(run.status, 2);
    // Only the start is compared, because the rest of a "not JSON" message depends on how the
    // parser words it.
    EXPECT_TRUE(run.err.starts_with("roundtool: in.json: " + refusal)) << run.err;
    // The message must stay on one line even when the input is junk with line breaks and control
    // bytes of its own.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_FALSE(dir.exists("out"));
  }
  const ToolRun run = run_tool(dir.path(), {"import", "none.json", "-o", "out"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "cannot read none.json: No such file or directory"));
}

// ----- pictures unpack and pack -----

TEST(RoundtoolPictures, UnpackShowsTheGlyphsTheEditorDraws) {
  const WorkDir dir;
  ASSERT_EQ(run_tool(dir.path(), {"pictures", "unpack", "-o", "png"}).status, 0);
  const auto title = read_png(dir.file("png/title.png"));
  const auto back = read_png(dir.file("png/back.png"));
  const auto item = read_png(dir.file("png/item.png"));
  ASSERT_TRUE(title && back && item);
  EXPECT_EQ(std::pair(title->width, title->height), std::pair(640, 400));
  // The glyphs stand side by side in one strip: 10 tiles of 32 x 8 give 320 x 8, and 14 items of
  // 32 x 32 give 448 x 32. Glyph k starts at x = 32 * k.
  EXPECT_EQ(std::pair(back->width, back->height), std::pair(320, 8));
  EXPECT_EQ(std::pair(item->width, item->height), std::pair(448, 32));
  EXPECT_EQ(e2e::same_region(as_screen(*title), screen_of_table(e2e::test_title()), 0, 0, 639, 399), "");
  for (int k = 0; k < 10; ++k) EXPECT_EQ(e2e::glyph_at(as_screen(*back), 32 * k, 0, 32, 8, e2e::test_back(), k), "");
  for (int k = 0; k < 14; ++k) EXPECT_EQ(e2e::glyph_at(as_screen(*item), 32 * k, 0, 32, 32, e2e::test_item(), k), "");
}

TEST(RoundtoolPictures, UnpackOfShortFilesAndTheBundledArtwork) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  Bytes back = e2e::test_back();
  back.resize(100);  // glyph 3 keeps its first row only
  dir.write("back.fnt", back);
  ASSERT_EQ(run_tool(dir.path(), {"pictures", "unpack", "-o", "png"}).status, 0);
  const platform::Framebuffer strip = as_screen(*read_png(dir.file("png/back.png")));
  for (int k = 0; k < 10; ++k) EXPECT_EQ(e2e::glyph_at(strip, 32 * k, 0, 32, 8, back, k), "") << k;
  // A tile glyph takes 4 bytes for each of 8 lines, 32 in all, so 100 bytes are glyphs 0 to 2 and
  // the first line of glyph 3. Below that line, everything from x = 96 to the right edge must be
  // black.
  EXPECT_EQ(e2e::region_is(strip, 32 * 3, 1, 319, 7, 0), "");
  // The files the folder lacks come from the bundled artwork.
  if (fs::exists(fs::path(ROUNDEDIT_WORK_DIR) / "item.fnt")) {
    const Bytes bundled = WorkDir(WorkDir::Pictures::kBundled).read("item.fnt");
    const platform::Framebuffer items = as_screen(*read_png(dir.file("png/item.png")));
    for (int k = 0; k < 14; ++k) EXPECT_EQ(e2e::glyph_at(items, 32 * k, 0, 32, 32, bundled, k), "") << k;
  }
}

TEST(RoundtoolPictures, PackThenUnpackIsExactAndOpensInTheEditor) {
  const WorkDir dir;
  ASSERT_EQ(run_tool(dir.path(), {"pictures", "unpack", "-o", "png"}).status, 0);
  // Packs the PNGs that unpack has just made, so the steps depend on each other: each one reads
  // the folder the one before it wrote.
  ASSERT_EQ(run_tool(dir.path(), {"pictures", "pack", "png", "-o", "packed"}).status, 0);
  // The test files hold exactly the glyphs the editor draws.
  EXPECT_EQ(dir.read("packed/title"), e2e::test_title());
  EXPECT_EQ(dir.read("packed/back.fnt"), e2e::test_back());
  EXPECT_EQ(dir.read("packed/item.fnt"), e2e::test_item());
  ASSERT_EQ(run_tool(dir.path(), {"pictures", "unpack", "--assets", "packed", "-o", "again"}).status, 0);
  for (const char* name : {"title.png", "back.png", "item.png"}) {
    // Compares the PNG files byte for byte, which also requires that the same pixels are encoded
    // the same way each time.
    EXPECT_EQ(dir.read(std::string("again/") + name), dir.read(std::string("png/") + name)) << name;
  }

  WorkDir editor_dir(WorkDir::Pictures::kNone);
  for (const char* name : {"title", "back.fnt", "item.fnt"}) editor_dir.write(name, dir.read(std::string("packed/") + name));
  // With no keys at all the editor stays on its opening screen, which shows the title picture. The
  // top 14 lines are left out of the comparison below.
  const e2e::Run editor = e2e::run_editor(editor_dir, "");
  EXPECT_EQ(editor.status, 3) << editor.error_text;
  EXPECT_EQ(e2e::same_region(editor.screen, screen_of_table(e2e::test_title()), 0, 14, 639, 399), "");
}

TEST(RoundtoolPictures, PackOfAnImageDrawnElsewhere) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  fs::create_directory(dir.file("art"));
  // A paint program's RGBA picture with one white glyph row in glyph 2.
  std::vector<std::uint8_t> rgba(320 * 8 * 4, 0);
  // Sets every fourth byte, the alpha, so that the zeros become opaque black. See-through pixels
  // would be refused.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  for (int x = 64; x < 96; ++x) {
    for (int channel = 0; channel < 3; ++channel) rgba[(3 * 320 + x) * 4 + channel] = 255;
  }
  write_png(dir.file("art/back.png"), 320, 8, rgba, PNG_FORMAT_RGBA);
  const ToolRun run = run_tool(dir.path(), {"pictures", "pack", "art", "-o", "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  Bytes expected(320, 0);
  for (int b = 0; b < 4; ++b) expected[2 * 32 + 3 * 4 + b] = 0xFF;
  EXPECT_EQ(dir.read("out/back.fnt"), expected);
  // Pack writes only what the folder has images for. Unlike unpack, it does not fill the gaps with
  // the bundled artwork.
  EXPECT_FALSE(dir.exists("out/title"));
  EXPECT_FALSE(dir.exists("out/item.fnt"));
}

TEST(RoundtoolPictures, PackRefusesOtherImages) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  fs::create_directory(dir.file("art"));
  Picture title{640, 400, std::vector<std::uint8_t>(640 * 400, 0)};
  const auto black_back = [] { return Picture{320, 8, std::vector<std::uint8_t>(320 * 8, 0)}; };

  struct Refusal {
    const char* what;
    // Runs after the art folder has been cleared and given a good title, so it only adds the
    // images its own case needs.
    std::function<void()> make;
    std::string message;
  };
  const std::vector<Refusal> refusals{
      {"wrong size", [&] { write_grey_png(dir.file("art/back.png"), Picture{321, 8, std::vector<std::uint8_t>(321 * 8, 0)}); },
       "art/back.png is 321 x 8 pixels, not 320 x 8"},
      {"a grey pixel", [&] {
         Picture back = black_back();
         // Row 3, column 5. The message gives the position as (x, y), hence (5, 3).
         back.grey[3 * 320 + 5] = 128;
         write_grey_png(dir.file("art/back.png"), back);
       },
       "art/back.png has a pixel at (5, 3) that is neither black nor white (red, green, blue, alpha "
       "128, 128, 128, 255): the pictures have two colours only"},
      {"a red pixel", [&] {
         std::vector<std::uint8_t> rgba(448 * 32 * 4, 255);
         // Takes green and blue from the very last pixel, at (447, 31), which leaves red. The scan
         // has to reach the end of the picture to find it, and the all-white back.png beside it
         // must pass.
         rgba[(31 * 448 + 447) * 4 + 1] = 0;
         rgba[(31 * 448 + 447) * 4 + 2] = 0;
         write_png(dir.file("art/back.png"), 320, 8, std::vector<std::uint8_t>(320 * 8 * 4, 255), PNG_FORMAT_RGBA);
         write_png(dir.file("art/item.png"), 448, 32, rgba, PNG_FORMAT_RGBA);
       },
       "art/item.png has a pixel at (447, 31) that is neither black nor white (red, green, blue, alpha "
       "255, 0, 0, 255): the pictures have two colours only"},
      {"a see-through pixel", [&] {
         std::vector<std::uint8_t> rgba(320 * 8 * 4, 255);
         // The alpha of the first pixel. Its colour is still white, so only a check that includes
         // transparency refuses it.
         rgba[3] = 0;
         write_png(dir.file("art/back.png"), 320, 8, rgba, PNG_FORMAT_RGBA);
       },
       "art/back.png has a pixel at (0, 0) that is neither black nor white (red, green, blue, alpha "
       "255, 255, 255, 0): the pictures have two colours only"},
      {"not a PNG", [&] {
         Bytes gif{'G', 'I', 'F', '8', '9', 'a'};
         gif.resize(200, 0);
         dir.write("art/back.png", gif);
       },
       "art/back.png is not a PNG image (Not a PNG file)"},
      // Its 8 rows of 41 bytes, then 64 MiB more that libpng would unpack
      // to the end before it said anything.
      {"data past the picture", [&] {
         // A line of 320 one-bit pixels is 40 bytes, and PNG puts a filter byte before each line,
         // which makes 41.
         Bytes rows(8 * 41, 0);
         rows.resize(rows.size() + (64 << 20), 0);
         dir.write("art/back.png", one_bit_png(320, 8, rows));
       },
       "art/back.png has image data that unpacks to more than its 320 x 8 pixels hold"},
  };
  for (const Refusal& refusal : refusals) {
    // Starts each case with a fresh folder; otherwise a bad image from the case before could cause
    // the refusal.
    fs::remove_all(dir.file("art"));
    fs::create_directory(dir.file("art"));
    write_grey_png(dir.file("art/title.png"), title);
    refusal.make();
    const ToolRun run = run_tool(dir.path(), {"pictures", "pack", "art", "-o", "out"});
    EXPECT_EQ(run.status, 2) << refusal.what;
    EXPECT_TRUE(one_error_line(run, refusal.message)) << refusal.what;
    // Nothing is written, not even the good title.
    EXPECT_FALSE(dir.exists("out")) << refusal.what;
  }
  // Data exactly as long as the header's picture is read.
  fs::remove_all(dir.file("art"));
  fs::create_directory(dir.file("art"));
  // The boundary of the last refusal: 8 * 41 = 328 bytes are just what the header promises, so the
  // image is accepted. Zero bits are black, which packs to 320 zero bytes.
  dir.write("art/back.png", one_bit_png(320, 8, Bytes(8 * 41, 0)));
  const ToolRun exact = run_tool(dir.path(), {"pictures", "pack", "art", "-o", "exact"});
  EXPECT_EQ(exact.status, 0) << exact.err;
  EXPECT_EQ(dir.read("exact/back.fnt"), Bytes(320, 0));
  fs::create_directory(dir.file("empty"));
  const ToolRun run = run_tool(dir.path(), {"pictures", "pack", "empty", "-o", "out"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "empty holds none of title.png, back.png and item.png"));
}

// ----- the command line -----

TEST(RoundtoolCommandLine, HelpAndVersionOnStandardOutput) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  const std::vector<std::vector<std::string>> asks{
      {"--help"}, {"--version"}, {"render", "--help"}, {"show", "--help"}, {"check", "--help"},
      {"diff", "--help"}, {"export", "--help"}, {"import", "--help"}, {"pictures", "--help"},
      {"pictures", "unpack", "--help"}, {"pictures", "pack", "--help"}};
  for (const auto& args : asks) {
    const ToolRun run = run_tool(dir.path(), args);
    // First and last argument only, enough to tell the cases apart in a failure message, though
    // the two pictures subcommands look alike in it.
    const std::string shown = args.front() + " " + args.back();
    EXPECT_EQ(run.status, 0) << shown;
    EXPECT_EQ(run.err, "") << shown;
    EXPECT_FALSE(run.out.empty()) << shown;
  }
  EXPECT_EQ(run_tool(dir.path(), {"--version"}).out, "roundtool 1.0.0\n");
  EXPECT_NE(run_tool(dir.path(), {"render", "--help"}).out.find("--crop"), std::string::npos);
  EXPECT_NE(run_tool(dir.path(), {"pictures", "pack", "--help"}).out.find("FOLDER"), std::string::npos);
}

TEST(RoundtoolCommandLine, NoArgumentsPrintTheUsage) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  const ToolRun run = run_tool(dir.path(), {});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // The same text as --help, but on standard error and with status 2, so a script that forgets its
  // arguments does not take the usage for output.
  EXPECT_EQ(run.err, run_tool(dir.path(), {"--help"}).out);
}

TEST(RoundtoolCommandLine, UsageErrorsAreOneLine) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  // A valid round, so that the cases naming r can fail only for the mistake in their arguments.
  dir.write("r", Bytes(931, 0));
  // Unknown commands and options, missing operands, bad numbers, and import and pack without the
  // -o that says where to write. Each must be answered in one line and not with the whole usage
  // text.
  const std::vector<std::vector<std::string>> mistakes{
      {"frobnicate"}, {"render"}, {"render", "r", "--scale", "0"}, {"render", "r", "--scale", "x"},
      {"show"}, {"diff", "r"}, {"import", "x.json"}, {"pictures"}, {"pictures", "pack", "art"},
      {"check", "--bogus", "r"}};
  for (const auto& args : mistakes) {
    const ToolRun run = run_tool(dir.path(), args);
    std::string shown;
    for (const auto& arg : args) shown += arg + " ";
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_TRUE(run.err.starts_with("roundtool: ")) << shown << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << run.err;
    EXPECT_EQ(run.out, "") << shown;
  }
}

}  // namespace

#else

// Keeps a visible trace in builds without the tool: the suite reports a skipped test instead of
// silently having none.
TEST(Roundtool, NotBuilt) { GTEST_SKIP() << "the roundtool target is not part of this build"; }

#endif
