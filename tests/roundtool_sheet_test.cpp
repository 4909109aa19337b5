// roundtool sheet end to end: the real binary's picture of many rounds
// against render --crop of each round in its slot, and the names against
// the editor's own text drawing.
#include <gtest/gtest.h>

#ifdef ROUNDTOOL_BINARY

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/framebuffer.h"
#include "support/grey_picture.h"
#include "support/harness.h"
#include "support/made_rounds.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::Bytes;
using e2e::one_error_line;
using e2e::Picture;
using e2e::read_png;
using e2e::run_tool;
using e2e::ToolRun;
using e2e::WorkDir;

// The documented layout: slots 8 pixels apart and from the edges, on grey;
// each the scaled 608 x 360 cells and a 12-pixel band with the name.
constexpr int kGap = 8;
constexpr int kBand = 12;
// Grey level expected wherever neither a picture nor a name band lies. With 1/2 scale on black and
// white input it cannot come from mixing, which gives only 0, 64, 128, 191 and 255.
constexpr int kGutter = 96;

// Top left pixel of a region in the sheet. It carries no size, because region_equals takes the
// extent from the picture it compares with.
struct Slot {
  int left;
  int top;
};

// Slots count from 0, row by row; width and height are those of the scaled picture without its
// band. For index 4 in 3 columns at 608 x 360, column 1 and row 1 give left 8 + 616 = 624 and top
// 8 + 380 = 388.
Slot slot_at(int index, int columns, int width, int height) {
  return {kGap + index % columns * (width + kGap), kGap + index / columns * (height + kBand + kGap)};
}

// render --crop's picture reduced by a box of down x down pixels, each the
// mean of its pixels rounded to the nearest grey.
Picture reduced(const Picture& picture, int down) {
  Picture small{picture.width / down, picture.height / down, {}};
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      int sum = 0;
      for (int dy = 0; dy < down; ++dy) {
        // Dividing by 255 counts white pixels: 255 gives 1 and anything darker gives 0, so the
        // input has to be pure black and white for the mean to be right.
        for (int dx = 0; dx < down; ++dx) sum += picture.at(x * down + dx, y * down + dy) / 255;
      }
      // Adding half the box area before the division rounds to nearest. For a 2 x 2 box, one white
      // pixel gives (255 + 2) / 4 = 64, two give 128 and three give 191.
      small.grey.push_back(static_cast<std::uint8_t>((255 * sum + down * down / 2) / (down * down)));
    }
  }
  return small;
}

// Checks only the area that `expected` covers, so one slot's picture and band can be compared
// separately. It stops at the first difference and reports it relative to the region, not to the
// sheet.
testing::AssertionResult region_equals(const Picture& sheet, Slot at, const Picture& expected) {
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      if (sheet.at(at.left + x, at.top + y) != expected.at(x, y)) {
        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << sheet.at(at.left + x, at.top + y)
                                           << ", not " << expected.at(x, y);
      }
    }
  }
  return testing::AssertionSuccess();
}

// The name's band as the editor's outtextxy draws `text`, centred in
// `width` pixels, white on black.
Picture name_band(const std::string& text, int width) {
  platform::Framebuffer screen;
  // Characters count as 8 pixels wide: "round.10" takes 64, so in a width of 152 it starts at x =
  // 44. A text wider than the band would start at a negative x.
  screen.outtextxy((width - 8 * static_cast<int>(text.size())) / 2, 2, text);
  Picture band{width, kBand, {}};
  for (int y = 0; y < kBand; ++y) {
    for (int x = 0; x < width; ++x) band.grey.push_back(screen.pixel(x, y) ? 255 : 0);
  }
  return band;
}

// Both fields state the same factor: `scale` is the text the tool receives, `down` the divisor the
// expected picture is built with. They must agree.
struct ScaleCase {
  const char* scale;
  int down;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScaleCase. Without it, a failure would show the parameter as raw bytes.
void PrintTo(const ScaleCase& scale_case, std::ostream* out) { *out << "--scale " << scale_case.scale; }

class RoundtoolSheetMatchesRender : public testing::TestWithParam<ScaleCase> {};

// Twelve random rounds given out of order, three a row: round.2 before
// round.10, each slot render --crop's picture, each band its name.
TEST_P(RoundtoolSheetMatchesRender, SlotBySlotInNaturalOrder) {
  const WorkDir dir;
  std::vector<std::string> args{"sheet"};
  for (int k : {10, 2, 1, 12, 3, 11, 4, 9, 5, 8, 6, 7}) {
    const std::string name = "round." + std::to_string(k);
    // A different argument for each round makes the pictures differ, so a round in the wrong slot
    // shows up as a mismatch.
    dir.write(name, e2e::random_round_bytes(3200 + k));
    args.push_back(name);
  }
  args.insert(args.end(), {"--columns", "3", "--scale", GetParam().scale, "-o", "sheet.png"});
  const ToolRun run = run_tool(dir.path(), args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Picture sheet = *read_png(dir.file("sheet.png"));
  const int down = GetParam().down;
  const int width = 608 / down;
  const int height = 360 / down;
  // At full scale this is 8 + 3 * 616 = 1856 wide and 8 + 4 * 380 = 1528 high, twelve rounds
  // filling four rows.
  EXPECT_EQ(sheet.width, kGap + 3 * (width + kGap));
  EXPECT_EQ(sheet.height, kGap + 4 * (height + kBand + kGap));
  for (int k = 1; k <= 12; ++k) {
    const std::string name = "round." + std::to_string(k);
    ASSERT_EQ(run_tool(dir.path(), {"render", "--crop", name, "-o", name + ".png"}).status, 0);
    const Picture expected = reduced(*read_png(dir.file(name + ".png")), down);
    // Names start at 1 and slots at 0. Sorted as plain text, round.10 would take slot 1, where
    // round.2 is expected.
    const Slot slot = slot_at(k - 1, 3, width, height);
    EXPECT_TRUE(region_equals(sheet, slot, expected)) << name;
    EXPECT_TRUE(region_equals(sheet, {slot.left, slot.top + height}, name_band(name, width))) << name;
  }
  // Four samples of the gutter: the outer corner, the first column right of the first picture, the
  // first row below the first band, and the last pixel.
  EXPECT_EQ(sheet.at(0, 0), kGutter);
  EXPECT_EQ(sheet.at(kGap + width, kGap), kGutter);
  EXPECT_EQ(sheet.at(kGap, kGap + height + kBand), kGutter);
  EXPECT_EQ(sheet.at(sheet.width - 1, sheet.height - 1), kGutter);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoundtoolSheetMatchesRender,
                         testing::Values(ScaleCase{"1", 1}, ScaleCase{"1/2", 2}, ScaleCase{"1/4", 4}),
                         [](const testing::TestParamInfo<ScaleCase>& info) {
                           // GoogleTest does not accept a slash in a test name, so the scales are
                           // spelled out as Whole, Half and HalfOfHalf.
                           return info.param.down == 1 ? std::string("Whole") : "Half" + std::string(info.param.down == 4 ? "OfHalf" : "");
                         });

// A reduction mixes black and white into the grey of their share; an
// enlargement makes each pixel a square.
TEST(RoundtoolSheet, GreyWherePixelsMixAndSquaresWhenEnlarged) {
  const WorkDir dir;
  dir.write("r", e2e::random_round_bytes(77));
  ASSERT_EQ(run_tool(dir.path(), {"sheet", "r", "--scale", "1/2", "-o", "half.png"}).status, 0);
  ASSERT_EQ(run_tool(dir.path(), {"sheet", "r", "--scale", "2", "-o", "double.png"}).status, 0);
  ASSERT_EQ(run_tool(dir.path(), {"render", "--crop", "--scale", "2", "r", "-o", "r.png"}).status, 0);
  const Picture half = *read_png(dir.file("half.png"));
  std::vector<bool> seen(256);
  // The bounds take in just the half-size picture, 304 x 180. The gutter's 96 would add a sixth
  // grey to the count below.
  for (int y = kGap; y < kGap + 180; ++y) {
    for (int x = kGap; x < kGap + 304; ++x) seen[half.at(x, y)] = true;
  }
  // One value for each possible number of white pixels in a 2 x 2 box, from none to four.
  EXPECT_TRUE(seen[0] && seen[64] && seen[128] && seen[191] && seen[255]);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 5);
  const Picture enlarged = *read_png(dir.file("double.png"));
  EXPECT_EQ(enlarged.width, kGap + 1216 + kGap);
  EXPECT_TRUE(region_equals(enlarged, {kGap, kGap}, *read_png(dir.file("r.png"))));
}

TEST(RoundtoolSheet, DefaultGridIsTheClosestToASquareAndGivenOrderIsKept) {
  const WorkDir dir;
  std::vector<std::string> args{"sheet"};
  for (int k = 0; k < 10; ++k) {
    // Only r0 has content; the nine others are all zero bytes, so r0's picture tells where the
    // sort put it.
    dir.write("r" + std::to_string(k), k == 0 ? e2e::random_round_bytes(5) : Bytes(931, 0));
    args.push_back("r" + std::to_string(k));
  }
  // Starts after the subcommand, which has to stay first. The rounds are then given as r9 down to
  // r0.
  std::reverse(args.begin() + 1, args.end());
  args.insert(args.end(), {"--scale", "1/8", "-o", "sheet.png"});
  ASSERT_EQ(run_tool(dir.path(), args).status, 0);
  // Slots of 84 x 65 with their gaps: 4 rows of 3 (260 x 268) are nearer
  // a square than 3 rows of 4 (344 x 203) or 5 rows of 2.
  const Picture natural = *read_png(dir.file("sheet.png"));
  EXPECT_EQ(natural.width, kGap + 3 * 84);
  EXPECT_EQ(natural.height, kGap + 4 * 65);
  // Inserted ahead of the closing "-o sheet.png". --force is needed because the first run already
  // wrote that file.
  args.insert(args.end() - 2, {"--order", "given", "--columns", "10", "--force"});
  ASSERT_EQ(run_tool(dir.path(), args).status, 0);
  const Picture given = *read_png(dir.file("sheet.png"));
  ASSERT_EQ(given.width, kGap + 10 * 84);
  ASSERT_EQ(run_tool(dir.path(), {"render", "--crop", "r0", "-o", "r0.png"}).status, 0);
  const Picture r0 = reduced(*read_png(dir.file("r0.png")), 8);
  EXPECT_TRUE(region_equals(natural, slot_at(0, 3, 76, 45), r0));
  EXPECT_TRUE(region_equals(given, slot_at(9, 10, 76, 45), r0));
  // Shows that r0 really looks different from the blank round now in slot 0, without which the two
  // checks above would prove little about order.
  EXPECT_FALSE(region_equals(given, slot_at(0, 10, 76, 45), r0));
}

// --assets gives the glyphs as it gives render's; the bundled artwork
// stands in for a file the folder does not have.
TEST(RoundtoolSheet, AssetsFolderAsRender) {
  const WorkDir dir(WorkDir::Pictures::kNone);
  const WorkDir art;
  dir.write("r", e2e::random_round_bytes(41));
  for (const std::string& assets : {art.path().string(), std::string(".")}) {
    SCOPED_TRACE(assets);
    ASSERT_EQ(run_tool(dir.path(), {"sheet", "r", "--assets", assets, "-o", "s.png", "--force"}).status, 0);
    ASSERT_EQ(run_tool(dir.path(), {"render", "--crop", "r", "--assets", assets, "-o", "r.png", "--force"}).status, 0);
    EXPECT_TRUE(region_equals(*read_png(dir.file("s.png")), {kGap, kGap}, *read_png(dir.file("r.png"))));
  }
  // The loop would also pass if both commands ignored --assets; differing output shows that the
  // folder has an effect.
  const ToolRun with_test_art = run_tool(dir.path(), {"sheet", "r", "--assets", art.path().string(), "-o", "-"});
  const ToolRun with_bundled_art = run_tool(dir.path(), {"sheet", "r", "-o", "-"});
  EXPECT_NE(with_test_art.out, with_bundled_art.out);
}

// A name wider than its picture keeps its beginning and end.
TEST(RoundtoolSheet, ALongNameGivesUpItsMiddle) {
  const WorkDir dir;
  const std::string name = "a-round-with-a-rather-long-name.17";
  dir.write(name, Bytes(931, 0));
  ASSERT_EQ(run_tool(dir.path(), {"sheet", name, "--scale", "1/4", "-o", "s.png"}).status, 0);
  const Picture sheet = *read_png(dir.file("s.png"));
  // At 1/4 the picture is 152 pixels wide, room for 19 characters. The name has 34, so the first 9
  // and last 9 remain around a "~".
  EXPECT_TRUE(region_equals(sheet, {kGap, kGap + 90}, name_band("a-round-w~g-name.17", 152)));
}

TEST(RoundtoolSheet, SkipsWhatIsNoRoundAndDrawsTheRest) {
  const WorkDir dir;
  dir.write("round.1", e2e::random_round_bytes(1));
  dir.write("round.2", e2e::random_round_bytes(2));
  dir.write("notes.txt", Bytes(12, 'x'));
  fs::create_directory(dir.file("folder"));
  ToolRun run = run_tool(dir.path(), {"sheet", "round.2", "notes.txt", "round.1", "-o", "s.png"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(one_error_line(run, "skipping notes.txt: 12 bytes, not a round file of 931 (--any-size reads it)"));
  // Two rounds go one above the other: 624 x 768 is nearer a square than 1240 x 388 side by side.
  EXPECT_EQ(read_png(dir.file("s.png"))->height, kGap + 2 * (360 + kBand + kGap));

  run = run_tool(dir.path(), {"sheet", "missing", "round.1", "folder", "-o", "t.png"});
  EXPECT_EQ(run.status, 2);
  // Unreadable inputs are reported in natural order, folder before missing, not as given. Unlike a
  // skipped file they make the status 2, yet the readable round is still drawn.
  EXPECT_EQ(e2e::lines_of(run.err), (std::vector<std::string>{
                                        "roundtool: cannot read folder: it is a folder",
                                        "roundtool: cannot read missing: No such file or directory"}));
  const Picture alone = *read_png(dir.file("t.png"));
  EXPECT_EQ(alone.width, kGap + 608 + kGap);
  EXPECT_EQ(alone.height, kGap + 360 + kBand + kGap);

  run = run_tool(dir.path(), {"sheet", "missing", "notes.txt", "-o", "u.png"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("roundtool: no round to draw"), std::string::npos) << run.err;
  EXPECT_FALSE(dir.exists("u.png"));
}

TEST(RoundtoolSheet, OutputRulesOfEveryWritingCommand) {
  const WorkDir dir;
  dir.write("round.1", e2e::random_round_bytes(1));
  dir.write("round.2", e2e::random_round_bytes(2));
  ASSERT_EQ(run_tool(dir.path(), {"sheet", "round.1", "round.2", "-o", "s.png"}).status, 0);
  const Bytes written = dir.read("s.png");

  ToolRun run = run_tool(dir.path(), {"sheet", "round.1", "-o", "s.png"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "cannot write s.png: it exists (--force replaces it)"));
  EXPECT_EQ(dir.read("s.png"), written);

  // --force permits replacing an existing file, but not one of the inputs.
  run = run_tool(dir.path(), {"sheet", "round.1", "round.2", "-o", "round.2", "--force"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "cannot write round.2: it is the input round.2"));
  EXPECT_EQ(dir.read("round.2"), e2e::random_round_bytes(2));

  run = run_tool(dir.path(), {"sheet", "round.1", "round.2", "-o", "-"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Bytes(run.out.begin(), run.out.end()), written);
  e2e::ToolStreams appended;
  appended.stdout_to = dir.file("s.png");
  appended.stdout_appends = true;
  // Standard output is s.png opened for appending, so the old picture must survive with the new
  // one after it. Truncating or replacing the file would leave its size at one picture.
  run = run_tool(dir.path(), {"sheet", "round.1", "round.2", "-o", "/dev/stdout"}, appended);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.read("s.png").size(), 2 * written.size());

  run = run_tool(dir.path(), {"sheet", "round.1", "--scale", "3/4", "-o", "t.png"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("not 1 to 4, 1/2, 1/4 or 1/8: 3/4"), std::string::npos) << run.err;
  // Covers all the runs above, refused ones included: none may leave a hidden file behind.
  EXPECT_FALSE(e2e::has_hidden_files(dir.path()));
}

}  // namespace

#endif  // ROUNDTOOL_BINARY
