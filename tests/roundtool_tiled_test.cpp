// roundtool and Tiled: rounds exported as Tiled's maps come back byte for
// byte; the real Tiled 1.8 draws the maps (tmxrasterizer) exactly as the
// tool renders the rounds, reads every tile data encoding it writes, and,
// with roundedit's extension, writes round files from maps and opens round
// files as the maps the tool exports.
#include <gtest/gtest.h>

#ifdef ROUNDTOOL_BINARY

#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "round/round_file.h"
#include "support/harness.h"
#include "support/made_rounds.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::Bytes;
using e2e::bytes_of;
using e2e::one_error_line;
using e2e::read_text;
using e2e::run_program;
using e2e::run_tool;
using e2e::WorkDir;
using nlohmann::json;
using rounds::RoundCell;
using rounds::RoundData;

// ----- the rounds -----

// Cell k holds code `first + k` (mod 256) as tile and as item, and every
// other field non-zero: two of them hold every code.
Bytes every_code(int first) {
  // Starts from all zero, then the loop visits the 133 cells row by row. A call with `first` 0
  // gives codes 0 to 132, one with 133 gives 133 to 255 and then wraps to 0 to 9, so the pair
  // leaves out no byte value.
  RoundData round{};
  for (int k = 0; k < rounds::kRows * rounds::kColumns; ++k) {
    const auto code = static_cast<std::uint8_t>(first + k);
    // The fields run tile code, backmove, enuge, item code, itemmove, speed, amount. None of the
    // fillers reaches zero for k from 0 to 132: 255 - k ends at 123, k + 1 at 133 and k + 7 at
    // 139, so a field that is dropped or swapped on the way shows up as a difference.
    round[k / rounds::kColumns][k % rounds::kColumns] =
        RoundCell{code, static_cast<std::uint8_t>(k % 2 + 1), static_cast<std::uint8_t>(255 - k),
                  code, static_cast<std::uint8_t>(k % 3 + 1), static_cast<std::uint8_t>(k + 1),
                  static_cast<std::uint8_t>(k + 7)};
  }
  return bytes_of(round);
}

// Codes that draw nothing, alone and over what draws: an empty item
// object over a wall, item codes past the item table over a wall and a
// ladder, tile codes without a tile under a drawn item, a bridge's move on
// a cell that is no bridge.
Bytes drawing_nothing() {
  RoundData round{};
  // Item code 0 with enuge 5: a field other than the code is enough to need an item object in the
  // map, though there is no item to draw. A map that skipped it would lose the 5.
  round[1][0] = RoundCell{8, 0, 5, 0, 0, 0, 0};
  round[1][1] = RoundCell{8, 0, 0, 200, 0, 0, 0};
  round[2][2] = RoundCell{5, 0, 0, 15, 1, 2, 3};
  round[3][3] = RoundCell{6, 0, 0, 4, 0, 0, 0};
  // A backmove of 1 on tile 10, while the bridges elsewhere in these tests are tile 7. The value
  // has to survive the trip all the same.
  round[3][4] = RoundCell{10, 1, 0, 0, 0, 0, 0};
  // The highest byte value both as tile and as item, which is the upper end of the ids that each
  // tileset has to cover.
  round[4][5] = RoundCell{255, 0, 0, 255, 0, 0, 0};
  round[6][18] = RoundCell{0, 0, 0, 14, 0, 0, 0};
  round[0][7] = RoundCell{8, 0, 0, 3, 0, 0, 0};
  return bytes_of(round);
}

// The name serves as the round's file name and as the trace shown on failure, so it has to be
// different for each entry of one table.
struct NamedRound {
  const char* name;
  Bytes bytes;
};

// Builds the rounds anew at each call. The seed is fixed, and set_of_rounds relies on that: its
// test calls it twice and compares the second call's bytes with files made from the first.
std::vector<NamedRound> table_of_rounds() {
  return {{"empty", Bytes(rounds::kRoundFileBytes, 0)},
          {"codes0", every_code(0)},
          {"codes133", every_code(133)},
          {"random", e2e::random_round_bytes(20)},
          {"nothing", drawing_nothing()}};
}

// ----- Tiled -----

bool on_path(const std::string& program) {
  // getenv gives null when PATH is unset, and a std::string must not be built from null, so that
  // case becomes an empty list.
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  // The `<=` together with `at = end + 1` handles the last folder, which has no colon after it.
  // With "/usr/bin:/bin" the parts start at 0 and 9; the second find fails, min turns npos into
  // 13, and `at` becomes 14, past the size, which ends the loop.
  for (std::size_t at = 0; at <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', at), folders.size());
    if (::access((folders.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// A macro and not a function because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself. It goes first in a test, before anything starts Tiled.
#define SKIP_WITHOUT_TILED()                                                                  \
  if (!on_path("tiled") || !on_path("tmxrasterizer"))                                         \
  GTEST_SKIP() << "Tiled (tiled, tmxrasterizer) is not installed; scripts/deps.sh test installs it"

// Tiled without a display, its settings and caches in the test's folder,
// with roundedit's extension in its extensions folder and the built
// roundtool first on PATH.
class Tiled {
 public:
  // Builds the whole private home before the first run. copy_file throws when its target exists,
  // so make one Tiled for each WorkDir and share it between runs.
  explicit Tiled(const WorkDir& dir) : home_(dir.path() / ".tiled-home") {
    fs::create_directories(home_ / "config/tiled/extensions");
    fs::create_directories(home_ / "runtime");
    // XDG_RUNTIME_DIR is required to be open to its owner alone, and Qt complains about a folder
    // with wider permissions. The default mode of fs::permissions replaces the old bits, which
    // gives 0700.
    fs::permissions(home_ / "runtime", fs::perms::owner_all);
    fs::copy_file(fs::path(ROUNDEDIT_SOURCE_DIR) / "tools/roundtool/tiled/roundedit.js",
                  home_ / "config/tiled/extensions/roundedit.js");
  }

  // The first of `args` is the program, such as "tiled" or "tmxrasterizer"; the rest are its
  // arguments. Relative file names in them are resolved against `dir`.
  e2e::ToolRun run(const fs::path& dir, const std::vector<std::string>& args) const {
    // PATH has to be set here, since adding a null pointer to a string is undefined. Callers have
    // already looked for both programs through SKIP_WITHOUT_TILED. The built tool's folder comes
    // first so that it wins over an installed roundtool.
    const std::string path = fs::path(ROUNDTOOL_BINARY).parent_path().string() + ":" + std::getenv("PATH");
    // The program is started through env, which sets these variables for that one process and
    // leaves the test's own environment as it was. The offscreen platform lets Qt run where there
    // is no display.
    return run_program(dir,
                       {"env", "QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (home_ / "config").string(),
                        "XDG_CACHE_HOME=" + (home_ / "cache").string(),
                        "XDG_RUNTIME_DIR=" + (home_ / "runtime").string(), "HOME=" + home_.string(), "PATH=" + path},
                       args);
  }

 private:
  fs::path home_;
};

// ----- pictures -----

// Pixels as 0 black, 1 white, 2 neither; a transparent pixel is black, as
// the screen under the round is.
struct Pixels {
  int width = 0;
  int height = 0;
  // One value per pixel, row after row from the top, so the length is width times height.
  std::vector<int> values;
  // Does no range check: callers have to keep x and y within the picture. The cast makes the
  // multiplication run in size_t rather than int.
  int at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// Gives nullopt for a file that is missing or is no PNG, so that a caller can report it as a
// failed comparison.
std::optional<Pixels> read_pixels(const fs::path& path) {
  png_image image{};
  // libpng's simplified reader checks this field before anything else and refuses the image when
  // it is not set. The other fields have to be zero at the start, which the braces above see to.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Asking for RGBA after the header is read makes libpng convert palette and grey pictures too,
  // so each pixel below is four bytes. PNG_IMAGE_SIZE depends on this format and therefore has to
  // come after it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without padding, which the walk in steps of four below
  // depends on.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return std::nullopt;
  Pixels pixels{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    // Transparency is looked at first, whatever colour lies beneath it. White has to be fully
    // opaque: (255, 255, 255, 128) counts as 2, so a half drawn pixel matches neither black nor
    // white on the other side.
    const bool clear = rgba[i + 3] == 0;
    const bool black = rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0;
    const bool white = rgba[i] == 255 && rgba[i + 1] == 255 && rgba[i + 2] == 255 && rgba[i + 3] == 255;
    pixels.values.push_back(clear || black ? 0 : white ? 1 : 2);
  }
  return pixels;
}

// Map pixel (x, y) is screen (16 + x, y - 14); the screen shows every map
// row from 14 down, the whole round area and the part of row 0's items
// above it.
constexpr int kMapLeftOnScreen = 16;
// Negative because the map starts above the screen: map rows 0 to 13 have no screen row, and map
// row 14 is screen row 0.
constexpr int kMapTopOnScreen = -14;

// The map drawn at (left, top) of a raster, against the screen.
testing::AssertionResult drawn_map_equals_screen(const Pixels& raster, int left, int top, const Pixels& screen) {
  // Starting at 14 keeps the screen's row from going negative. The map is 19 x 32 = 608 pixels
  // wide and 7 x 56 = 392 high, so the loops read screen columns 16 to 623 and rows 0 to 377.
  for (int y = -kMapTopOnScreen; y < 392; ++y) {
    for (int x = 0; x < 608; ++x) {
      const int on_screen = screen.at(x + kMapLeftOnScreen, y + kMapTopOnScreen);
      // Stops at the first difference and names its place in the map's own pixels, not the
      // raster's. In a world's picture the two differ by (left, top).
      if (raster.at(left + x, top + y) != on_screen) {
        return testing::AssertionFailure() << "map pixel (" << x << ", " << y << ") is "
                                           << raster.at(left + x, top + y) << ", the screen's " << on_screen;
      }
    }
  }
  return testing::AssertionSuccess();
}

// The single-map form of the comparison. Both pictures have to be readable and the raster exactly
// one map in size before any pixel is fetched, because Pixels::at would read past the end of a
// smaller one.
testing::AssertionResult map_equals_render(const fs::path& raster, const fs::path& render) {
  const std::optional<Pixels> map = read_pixels(raster);
  const std::optional<Pixels> screen = read_pixels(render);
  if (!map || !screen) return testing::AssertionFailure() << "unreadable PNG";
  if (map->width != 608 || map->height != 392) {
    return testing::AssertionFailure() << "the map is " << map->width << " x " << map->height;
  }
  return drawn_map_equals_screen(*map, 0, 0, *screen);
}

// The ending of `map` picks the format: .tmj, .tmx or .json. It is void because ASSERT_EQ needs
// that; a failure ends this helper and is recorded, but the calling test goes on unless it checks.
// --force lets tests export again over the same map and pictures.
void export_round(const WorkDir& dir, const std::string& round, const std::string& map) {
  const e2e::ToolRun run = run_tool(dir.path(), {"export", round, "-o", map, "--force"});
  ASSERT_EQ(run.status, 0) << run.err;
}

// Reads `map` back into the one file "imported", replaced at each call. The status is checked
// first, so a failed import is not judged by the bytes that an earlier call left there.
testing::AssertionResult imports_as(const WorkDir& dir, const std::string& map, const Bytes& round) {
  const e2e::ToolRun run = run_tool(dir.path(), {"import", map, "-o", "imported", "--force"});
  if (run.status != 0) return testing::AssertionFailure() << run.err;
  if (dir.read("imported") != round) return testing::AssertionFailure() << map << " gives another round";
  return testing::AssertionSuccess();
}

// ----- lossless -----

TEST(RoundtoolTiled, AnyRoundComesBackFromEitherMapByteForByte) {
  const WorkDir dir;
  fs::create_directory(dir.file("rounds"));
  // `names` and `held` run in parallel: entry i of one belongs to entry i of the other, and the
  // final comparison goes by that index.
  std::vector<std::string> names;
  std::vector<Bytes> held;
  for (const NamedRound& round : table_of_rounds()) {
    dir.write("rounds/" + std::string(round.name), round.bytes);
    held.push_back(round.bytes);
    names.push_back(round.name);
  }
  // Seeds 1000 to 1299, apart from the table's own seed of 20. With the five rounds of the table
  // this makes 305.
  for (unsigned seed = 0; seed < 300; ++seed) {
    const std::string name = "r" + std::to_string(seed);
    held.push_back(e2e::random_round_bytes(1000 + seed));
    dir.write("rounds/" + name, held.back());
    names.push_back(name);
  }
  // Each format is done with two commands for all 305 rounds instead of two per round, which keeps
  // the test quick and covers batches as well.
  for (const char* format : {"tmj", "tmx"}) {
    SCOPED_TRACE(format);
    std::vector<std::string> exported{"export"};
    std::vector<std::string> imported{"import"};
    for (const std::string& name : names) {
      exported.push_back("rounds/" + name);
      // The batch names each map after its round, so r0 becomes tmj/r0.tmj. Importing takes the
      // ending off again and gives back-tmj/r0.
      imported.push_back(std::string(format) + "/" + name + "." + format);
    }
    exported.insert(exported.end(), {"-o", format, "--format", format});
    imported.insert(imported.end(), {"-o", "back-" + std::string(format)});
    ASSERT_EQ(run_tool(dir.path(), exported).status, 0);
    const e2e::ToolRun run = run_tool(dir.path(), imported);
    ASSERT_EQ(run.status, 0) << run.err;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // EXPECT rather than ASSERT, so that one broken round does not hide the others; the name
      // tells which it was.
      EXPECT_EQ(dir.read("back-" + std::string(format) + "/" + names[i]), held[i]) << names[i];
    }
  }
}

// The maps of one folder share one pair of tileset pictures: made again
// from the same artwork they are left as they are; from other artwork
// they are replaced only with --force.
TEST(RoundtoolTiled, MapsOfOneFolderShareTheTilesetPictures) {
  const WorkDir dir;
  dir.write("a", e2e::random_round_bytes(1));
  dir.write("b", e2e::random_round_bytes(2));
  ASSERT_EQ(run_tool(dir.path(), {"export", "a", "-o", "a.tmj"}).status, 0);
  // Kept to tell later whether the picture was touched. Exporting b next, without --force, has to
  // succeed although the picture exists, because the same artwork gives the same bytes.
  const Bytes pictures = dir.read("back-tiles.png");
  ASSERT_EQ(run_tool(dir.path(), {"export", "b", "-o", "b.tmx"}).status, 0);
  fs::create_directory(dir.file("art"));
  // Artwork made of one repeated byte, which differs from what the first export drew, so the
  // tileset picture comes out different.
  Bytes other_back(320, 0xAA);
  dir.write("art/back.fnt", other_back);
  const e2e::ToolRun refused = run_tool(dir.path(), {"export", "a", "-o", "c.tmj", "--assets", "art"});
  EXPECT_TRUE(one_error_line(refused, "cannot write back-tiles.png: it exists (--force replaces it)"));
  // The refusal over the picture has to come before the map is written, or a map would be left
  // beside pictures that do not belong to it.
  EXPECT_FALSE(dir.exists("c.tmj"));
  EXPECT_EQ(dir.read("back-tiles.png"), pictures);
  EXPECT_EQ(run_tool(dir.path(), {"export", "a", "-o", "c.tmj", "--assets", "art", "--force"}).status, 0);
  EXPECT_NE(dir.read("back-tiles.png"), pictures);
}

TEST(RoundtoolTiled, AMapGoesToAFileAndABatchToAFolder) {
  const WorkDir dir;
  dir.write("a", e2e::random_round_bytes(1));
  dir.write("b", e2e::random_round_bytes(2));
  // Three requests that have no sensible place for a map follow: no -o at all, a name that the
  // map's own picture needs, and several rounds without a folder.
  EXPECT_TRUE(one_error_line(run_tool(dir.path(), {"export", "a", "--format", "tmj"}),
                             "a Tiled map is written to a file, with its tileset pictures beside it: give -o "
                             "MAP.tmj or -o MAP.tmx"));
  EXPECT_TRUE(one_error_line(run_tool(dir.path(), {"export", "a", "-o", "item-tiles.png", "--format", "tmx"}),
                             "cannot write item-tiles.png: it is the map's tileset picture"));
  EXPECT_FALSE(dir.exists("item-tiles.png"));
  EXPECT_TRUE(one_error_line(run_tool(dir.path(), {"export", "a", "b"}),
                             "several rounds are exported into a folder: give -o FOLDER"));
  // Another folder with a round of the same name. A batch names its maps by the file name alone,
  // so a and x/a would meet in maps/a.tmj.
  fs::create_directory(dir.file("x"));
  dir.write("x/a", e2e::random_round_bytes(3));
  EXPECT_TRUE(one_error_line(run_tool(dir.path(), {"export", "a", "x/a", "-o", "maps"}),
                             "a and x/a would both be exported to maps/a.tmj"));
  // The clash is found before anything is created, the folder included.
  EXPECT_FALSE(dir.exists("maps"));
  // An unreadable map in a batch is told; the others are imported.
  ASSERT_EQ(run_tool(dir.path(), {"export", "a", "b", "-o", "maps"}).status, 0);
  // An opening brace alone is JSON that breaks off. It stands second of three in the import, so
  // b.tmj shows that the batch goes on after a failure.
  dir.write("maps/bad.tmj", Bytes{'{'});
  const e2e::ToolRun run = run_tool(dir.path(), {"import", "maps/a.tmj", "maps/bad.tmj", "maps/b.tmj", "-o", "back"});
  // One map that failed is enough for status 2, even though the other two were written.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(e2e::lines_of(run.err).size(), 1u) << run.err;
  EXPECT_EQ(dir.read("back/a"), dir.read("a"));
  EXPECT_EQ(dir.read("back/b"), dir.read("b"));
  EXPECT_FALSE(dir.exists("back/bad"));
}

// ----- the map's content -----

TEST(RoundtoolTiled, MapHoldsTilesItemsAndBridgesWhereTheCellsAre) {
  const WorkDir dir;
  RoundData round{};
  // Tile 7, the bridge, with backmove 1 and every item field zero: it should give an object in the
  // bridges layer and none among the items.
  round[2][5] = RoundCell{7, 1, 0, 0, 0, 0, 0};
  // Wall 8 with item 13, enuge 9 and amount 4, three different numbers so that mixed up fields
  // cannot pass.
  round[3][4] = RoundCell{8, 0, 9, 13, 0, 0, 4};
  round[6][0] = RoundCell{0, 0, 0, 0, 0, 7, 0};  // item code 0 with a speed
  dir.write("r", bytes_of(round));
  export_round(dir, "r", "r.tmj");
  const json map = json::parse(read_text(dir.file("r.tmj")));
  ASSERT_EQ(map["layers"].size(), 3u);
  for (const json& layer : map["layers"]) EXPECT_EQ(layer["opacity"], 1) << layer["name"];
  const json& back = map["layers"][0];
  EXPECT_EQ(back["name"], "back");
  // The layer's data runs row by row, so row 2, column 5 is index 43. An id is the tileset's first
  // id plus the code: 1 + 7 = 8.
  EXPECT_EQ(back["data"][2 * 19 + 5], 1 + 7);
  // Code 0 is stored as id 1. In Tiled an id of 0 means no tile, so the two stay distinct.
  EXPECT_EQ(back["data"][0], 1);
  const json& items = map["layers"][1]["objects"];
  // Item 13, and the object for the cell that has item code 0 but speed 7. The bridge's cell adds
  // none.
  ASSERT_EQ(items.size(), 2u);
  // The items tileset starts at 257, after the 256 ids of the back tileset, so item 13 is 270.
  EXPECT_EQ(items[0]["gid"], 257 + 13);
  EXPECT_EQ(items[0]["x"], 32 * 4);
  // Tiled places a tile object by its bottom left corner, and an item is 32 pixels high. Row 3
  // starts at 168, so y is 200.
  EXPECT_EQ(items[0]["y"], 56 * 3 + 32);
  EXPECT_EQ(items[0]["type"], "item");
  // Comparing the whole array checks the order and the types too. The refusal cases below rely on
  // this order when they change properties by index: amount 0, enuge 1, itemmove 2, speed 3.
  EXPECT_EQ(items[0]["properties"],
            json::parse(R"([{"name":"amount","type":"int","value":4},{"name":"enuge","type":"int","value":9},)"
                        R"({"name":"itemmove","type":"int","value":0},{"name":"speed","type":"int","value":0}])"));
  EXPECT_EQ(items[1]["gid"], 257);
  EXPECT_EQ(items[1]["y"], 56 * 6 + 32);
  const json& bridges = map["layers"][2];
  EXPECT_EQ(bridges["visible"], false);
  ASSERT_EQ(bridges["objects"].size(), 1u);
  EXPECT_EQ(bridges["objects"][0]["x"], 32 * 5);
  // The bridge's first property is its backmove, the 1 set above.
  EXPECT_EQ(bridges["objects"][0]["properties"][0]["value"], 1);
  EXPECT_EQ(map["tilesets"][0]["name"], "back");
  EXPECT_EQ(map["tilesets"][1]["firstgid"], 257);
}

// ----- Tiled draws what the tool renders -----

TEST(RoundtoolTiled, TiledDrawsEachMapAsTheToolRendersTheRound) {
  SKIP_WITHOUT_TILED();
  // Runs with both sets of pictures, since a match with one set of artwork would not show that the
  // map follows the artwork in use.
  for (const WorkDir::Pictures pictures : {WorkDir::Pictures::kTest, WorkDir::Pictures::kBundled}) {
    const WorkDir dir(pictures);
    const Tiled tiled(dir);
    for (const NamedRound& round : table_of_rounds()) {
      dir.write(round.name, round.bytes);
      // Rendered once per round: the .tmj and the .tmx are both held against this one picture, and
      // so also agree with each other.
      ASSERT_EQ(run_tool(dir.path(), {"render", round.name, "-o", "render.png", "--force"}).status, 0);
      for (const char* extension : {".tmj", ".tmx"}) {
        SCOPED_TRACE(std::string(round.name) + extension);
        export_round(dir, round.name, round.name + std::string(extension));
        const e2e::ToolRun raster = tiled.run(
            dir.path(), {"tmxrasterizer", "--hide-layer", "bridges", round.name + std::string(extension), "map.png"});
        ASSERT_EQ(raster.status, 0) << raster.err;
        EXPECT_TRUE(map_equals_render(dir.file("map.png"), dir.file("render.png")));
      }
    }
  }
}

// ----- Tiled's own writing, read back -----

std::string base64(const Bytes& bytes) {
  // The standard alphabet, in which the position of a character is its six-bit value.
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // How many of the next three bytes exist, from 1 to 3; less than 3 happens at the end only.
    const std::size_t held = std::min<std::size_t>(3, bytes.size() - i);
    unsigned chunk = 0;
    // Packs three bytes into 24 bits with the first on top, zeros standing in for missing ones.
    // The bounds test comes before the index, so nothing past the end is read.
    for (std::size_t k = 0; k < 3; ++k) chunk = chunk << 8 | (k < held ? bytes[i + k] : 0u);
    // `held` bytes need held + 1 digits, and the rest of the four is padding. The single byte 0x01
    // makes the chunk 0x010000, whose first digits are 0 and 16, which gives "AQ==".
    for (std::size_t k = 0; k < 4; ++k) text += k <= held ? kDigits[chunk >> (18 - 6 * k) & 63] : '=';
  }
  return text;
}

// Compresses in one call. A failing zlib step is reported through EXPECT and does not stop the
// helper.
Bytes deflated(const Bytes& bytes, bool gzip) {
  z_stream stream{};
  // The window bits also choose the wrapper: 15 gives a zlib stream, and 16 more, 31, a gzip one.
  // Both hold the same kind of compressed data, but the header and the checksum differ.
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound needs the stream set up by deflateInit2 and gives the worst-case size, so the
  // single Z_FINISH call below has room to end with Z_STREAM_END.
  Bytes out(deflateBound(&stream, bytes.size()));
  // zlib's field is not const unless built so; deflate reads the input and does not change it.
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  // avail_out is the room left over, so this cuts the buffer down to what was written. It has to
  // happen before base64, or the unused zeros would become part of the data.
  out.resize(out.size() - stream.avail_out);
  deflateEnd(&stream);
  return out;
}

// The back layer's ids as Tiled writes them in base64, compressed or not.
std::string encoded_ids(const json& ids, const std::string& compression) {
  // Each id becomes four bytes, so a full layer of 133 ids is 532 bytes before compression.
  Bytes bytes;
  for (const json& id : ids) {
    const auto value = id.get<std::uint32_t>();
    // Lowest byte first on any machine, as Tiled's format has it: id 8 becomes 08 00 00 00, and
    // the flipped id 0x80000002 becomes 02 00 00 80.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  // Any other name, the empty one included, leaves the bytes as they are.
  if (compression == "zlib" || compression == "gzip") bytes = deflated(bytes, compression == "gzip");
  return base64(bytes);
}

// The tool's map with its back layer in another encoding.
json encoded_map(const fs::path& tmj, const std::string& compression) {
  // Expects a map as the tool exports it, with the back layer first and its data as a plain array
  // of ids.
  json map = json::parse(read_text(tmj));
  json& back = map["layers"][0];
  back["data"] = encoded_ids(back["data"], compression);
  back["encoding"] = "base64";
  // The key is left out for plain base64 instead of being written with an empty value.
  if (!compression.empty()) back["compression"] = compression;
  return map;
}

TEST(RoundtoolTiled, ReadsEveryEncodingTiledWrites) {
  SKIP_WITHOUT_TILED();
  const WorkDir dir;
  const Tiled tiled(dir);
  const Bytes round = e2e::random_round_bytes(7);
  dir.write("r", round);
  export_round(dir, "r", "r.tmj");
  // The empty string stands for base64 without compression.
  for (const std::string compression : {"", "zlib", "gzip"}) {
    SCOPED_TRACE("base64 " + compression);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the tool starts. The other tests write their maps the same way; a named stream would
    // have to be closed first.
    std::ofstream(dir.file("encoded.tmj")) << encoded_map(dir.file("r.tmj"), compression).dump();
    EXPECT_TRUE(imports_as(dir, "encoded.tmj", round));
    // Tiled keeps a map's encoding when it writes it again, as JSON and as TMX.
    for (const char* target : {"tiled.tmj", "tiled.tmx"}) {
      // Tiled picks the format to write from the target's ending.
      const e2e::ToolRun run = tiled.run(dir.path(), {"tiled", "--export-map", "encoded.tmj", target});
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(imports_as(dir, target, round)) << target;
      // Makes sure that Tiled did keep the encoding. Had it fallen back to CSV, the import above
      // would still pass but would say nothing about this encoding.
      EXPECT_NE(read_text(dir.file(target)).find(compression.empty() ? "base64" : compression), std::string::npos);
    }
  }
}

// ----- refusals -----

// A road with an item (object 1) in row 1, column 2 and a bridge (object
// 2) in row 2, column 3, as "r" and its map "r.tmj".
Bytes item_and_bridge(const WorkDir& dir) {
  // Item 3 with itemmove 1 and speed 2 gives an object with id 260 at x = 64, y = 56 + 32 = 88.
  // The refusal messages below quote these numbers, so a change here has to be carried through to
  // them.
  RoundData round{};
  round[1][2] = RoundCell{1, 0, 0, 3, 1, 2, 0};
  round[2][3] = RoundCell{7, 1, 0, 0, 0, 0, 0};
  // The round has to be on disk before it is exported. Its bytes are returned so that a test can
  // compare what comes back.
  dir.write("r", bytes_of(round));
  export_round(dir, "r", "r.tmj");
  return bytes_of(round);
}

// One way to spoil a good map: `edit` changes a freshly parsed copy in place, and `message` is the
// tool's line without the map's name in front, which the loop adds.
struct MapRefusal {
  const char* what;
  std::function<void(json&)> edit;  // of the tool's .tmj
  std::string message;
};

// A reference into the map itself, so edits through it stick. It is no longer valid once the
// object list grows or its layer is replaced.
json& first_item(json& map) { return map["layers"][1]["objects"][0]; }

// The items tileset's first id and its 256 tiles: one past its last.
constexpr std::uint32_t kItemsPastTheEnd = 257 + 256;

// The tool's map with its items and bridges moved into a group layer, as
// Tiled's Layer > Group Layers does; the group, for its properties.
json& grouped(json& map, const std::string& name) {
  // An offset or a parallax factor is left out here on purpose: callers set them on the result
  // when they want a group that moves its layers.
  json group{{"type", "group"}, {"name", name}, {"id", 9}, {"opacity", 1}, {"visible", true}, {"x", 0}, {"y", 0}};
  group["layers"] = {map["layers"][1], map["layers"][2]};
  // Both sides are copied before the old list is replaced, leaving two layers: back, then the
  // group. References taken earlier into the items or bridges layer are dead after this, and a
  // second call on the same map would find no third layer.
  map["layers"] = {map["layers"][0], group};
  return map["layers"][1];
}

// A back layer whose data is `bytes` compressed, in base64.
json back_layer_of(const Bytes& bytes, const std::string& compression) {
  // Replaces the layer as a whole, with the size of a round but data of any length. The largest
  // cases pass 64 MiB of zeros, which compress to very little, where a round's ids take 532 bytes.
  return {{"type", "tilelayer"}, {"name", "back"}, {"width", 19}, {"height", 7},
          {"encoding", "base64"}, {"compression", compression}, {"data", base64(deflated(bytes, compression == "gzip"))}};
}

TEST(RoundtoolTiled, RefusesWhatNoRoundCanBeNamingThePlace) {
  const WorkDir dir;
  const Bytes round = item_and_bridge(dir);
  // The numbers in the messages follow from the edits. Index 20 of the back layer is row 1, column
  // 1, because 20 = 19 + 1. The top bits of an id are Tiled's flip flags, so 0x80000002 is told as
  // 2147483650 and 0x40000000 + 260 as 1073742084. A width that is not a whole number, such as
  // "19" or 19.0, is told as -1.
  const std::vector<MapRefusal> refusals{
      {"a map not 19 x 7", [](json& m) { m["width"] = 20; }, "the map: 20 x 7 tiles, not 19 x 7"},
      {"tiles not 32 x 56", [](json& m) { m["tileheight"] = 32; }, "the map: tiles of 32 x 32 pixels, not 32 x 56"},
      {"an infinite map", [](json& m) { m["infinite"] = true; },
       "the map: an infinite map; a round is 19 x 7 tiles (Map > Map Properties > Infinite)"},
      {"a flipped tile", [](json& m) { m["layers"][0]["data"][20] = 0x80000002u; },
       "layer \"back\", row 1, column 1: tile id 2147483650 is flipped or rotated"},
      {"a flipped item", [](json& m) { first_item(m)["gid"] = 0x40000000u + 260; },
       "layer \"items\", object 1: tile id 1073742084 is flipped or rotated"},
      {"an item off the grid", [](json& m) { first_item(m)["x"] = 65; },
       "layer \"items\", object 1: at (65, 88), off the grid (x = 32 column, y = 56 row + 32, within 19 x 7 cells)"},
      {"an item between rows", [](json& m) { first_item(m)["y"] = 88.5; },
       "layer \"items\", object 1: at (64, 88.5), off the grid (x = 32 column, y = 56 row + 32, within 19 x 7 cells)"},
      {"an item below the map", [](json& m) { first_item(m)["y"] = 56 * 7 + 32; },
       "layer \"items\", object 1: at (64, 424), off the grid (x = 32 column, y = 56 row + 32, within 19 x 7 cells)"},
      {"two items in one cell",
       [](json& m) {
         // Copied before push_back, which may move the list and with it the object that first_item
         // refers to. The new id 9 lets the message tell the second item from the first.
         json second = first_item(m);
         second["id"] = 9;
         m["layers"][1]["objects"].push_back(second);
       },
       "layer \"items\", object 9: a second item in row 1, column 2 (the first is layer \"items\", object 1)"},
      {"a tile of an unknown tileset",
       [](json& m) { m["tilesets"].push_back({{"firstgid", 600}, {"name", "trees"}}); m["layers"][0]["data"][0] = 601; },
       "layer \"back\", row 0, column 0: tile id 601 is in the tileset \"trees\", an unknown tileset (expected \"back\")"},
      {"an item from the back tileset", [](json& m) { first_item(m)["gid"] = 5; },
       "layer \"items\", object 1: tile id 5 is in the tileset \"back\", an unknown tileset (expected \"items\")"},
      {"an external tileset", [](json& m) { m["tilesets"][1] = {{"firstgid", 257}, {"source", "items.tsj"}}; },
       "layer \"items\", object 1: tile id 260 is in the external tileset \"items.tsj\", which is not read "
       "(embed it in the map)"},
      {"a property past 255", [](json& m) { first_item(m)["properties"][3]["value"] = 300; },
       "layer \"items\", object 1, property speed: 300 is outside 0..255"},
      {"a negative property", [](json& m) { first_item(m)["properties"][0]["value"] = -1; },
       "layer \"items\", object 1, property amount: -1 is outside 0..255"},
      {"a property as text", [](json& m) { first_item(m)["properties"][1]["value"] = "x"; },
       "layer \"items\", object 1, property enuge: \"x\" is outside 0..255"},
      {"a bridge's move past 255", [](json& m) { m["layers"][2]["objects"][0]["properties"][0]["value"] = 256; },
       "layer \"bridges\", object 2, property backmove: 256 is outside 0..255"},
      {"zstd", [](json& m) { m["layers"][0]["data"] = "KLUv/QBY"; m["layers"][0]["encoding"] = "base64";
                             m["layers"][0]["compression"] = "zstd"; },
       "layer \"back\": the data is compressed with zstd, which roundtool does not read (choose zlib, gzip or none "
       "in Tiled's map properties)"},
      {"too few tiles", [](json& m) { m["layers"][0]["data"].erase(0); },
       "layer \"back\": the data holds 132 tiles, not 133"},
      {"no back layer", [](json& m) { m["layers"][0]["name"] = "ground"; }, "the map: no tile layer named \"back\""},
      {"a width as text", [](json& m) { m["width"] = "19"; }, "the map: -1 x 7 tiles, not 19 x 7"},
      {"a width with a point", [](json& m) { m["width"] = 19.0; }, "the map: -1 x 7 tiles, not 19 x 7"},
      {"the highest tile id", [](json& m) { m["layers"][0]["data"][20] = 0xFFFFFFFFu; },
       "layer \"back\", row 1, column 1: tile id 4294967295 is flipped or rotated"},
      {"chunks in a finite map", [](json& m) { m["layers"][0]["chunks"] = json::array(); },
       "layers[0]: a layer of chunks, as an infinite map holds"},
      {"an infinite map as Tiled writes it",
       [](json& m) {
         // The data goes into the chunk before the old key is erased. The map is also marked
         // infinite, and the expected line is the one about the map, so that check has to come
         // before the one for chunks in a layer.
         json& back = m["layers"][0];
         back["chunks"] = {{{"data", back["data"]}, {"x", 0}, {"y", 0}, {"width", 19}, {"height", 7}}};
         back.erase("data");
         m["infinite"] = true;
       },
       "the map: an infinite map; a round is 19 x 7 tiles (Map > Map Properties > Infinite)"},
      {"an item past the last tile of its set", [](json& m) { first_item(m)["gid"] = kItemsPastTheEnd; },
       "layer \"items\", object 1: tile id 513 is tile 256 of the tileset \"items\", which has 256 tiles"},
      {"two back layers", [](json& m) { m["layers"].push_back(m["layers"][0]); },
       "the map: two tile layers named \"back\""},
      {"an item in column 19", [](json& m) { first_item(m)["x"] = 32 * 19; },
       "layer \"items\", object 1: at (608, 88), off the grid (x = 32 column, y = 56 row + 32, within 19 x 7 cells)"},
      {"base64 going on after its end",
       [](json& m) {
         // The 532 bytes leave one over after 177 groups of three, so the good text already ends
         // in "==". What is added here puts more data after that end.
         m["layers"][0]["data"] = encoded_ids(m["layers"][0]["data"], "") + "=AAAA";
         m["layers"][0]["encoding"] = "base64";
       },
       "layer \"back\": the data is not base64"},
      {"zlib unpacking to more ids than a round's",
       [](json& m) {
         // Ten ids too many: 143 ids unpack to 572 bytes, which is 40 over the limit of 532.
         json& back = m["layers"][0];
         for (int more = 0; more < 10; ++more) back["data"].push_back(1);
         back["data"] = encoded_ids(back["data"], "zlib");
         back["encoding"] = "base64";
         back["compression"] = "zlib";
       },
       "layer \"back\": the zlib data unpacks to more than a round's 133 tile ids of 4 bytes"},
      // Data that unpacks to far more than a round's 133 ids is stopped there.
      {"a zlib bomb", [](json& m) { m["layers"][0] = back_layer_of(Bytes(64 << 20, 0), "zlib"); },
       "layer \"back\": the zlib data unpacks to more than a round's 133 tile ids of 4 bytes"},
      {"a gzip bomb", [](json& m) { m["layers"][0] = back_layer_of(Bytes(64 << 20, 0), "gzip"); },
       "layer \"back\": the gzip data unpacks to more than a round's 133 tile ids of 4 bytes"},
      // A group that moves its layers would put the items off the grid.
      {"a group with an offset", [](json& m) { grouped(m, "moved")["offsetx"] = 16; },
       "group \"moved\": an offset of (16, 0), which would move its layers off the grid (x = 32 column, "
       "y = 56 row + 32)"},
      {"a group with a parallax factor", [](json& m) { grouped(m, "far")["parallaxy"] = 0.5; },
       "group \"far\": a parallax factor of (1, 0.5), which would move its layers off the grid (x = 32 column, "
       "y = 56 row + 32)"},
      // The map's own strings are quoted as the editor quotes names.
      {"a tileset name with escapes",
       [](json& m) { m["tilesets"].push_back({{"firstgid", 600}, {"name", "t\x1b[2J\a\""}}); m["layers"][0]["data"][0] = 601; },
       "layer \"back\", row 0, column 0: tile id 601 is in the tileset \"t\\033[2J\\a\\\"\", an unknown tileset "
       "(expected \"back\")"},
      {"a layer name with a newline", [](json& m) { m["layers"][1]["name"] = "items\nroundtool: fine"; first_item(m)["x"] = 65; },
       "layer \"items\\nroundtool: fine\", object 1: at (65, 88), off the grid (x = 32 column, y = 56 row + 32, "
       "within 19 x 7 cells)"},
      {"an external tileset's name with a bell",
       [](json& m) { m["tilesets"][1] = {{"firstgid", 257}, {"source", "items\a.tsj"}}; },
       "layer \"items\", object 1: tile id 260 is in the external tileset \"items\\a.tsj\", which is not read "
       "(embed it in the map)"},
  };
  // The cases are independent, and SCOPED_TRACE names the one that failed.
  for (const MapRefusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    // Parsed again for each case, so that an edit does not carry over into the next one.
    json map = json::parse(read_text(dir.file("r.tmj")));
    refusal.edit(map);
    std::ofstream(dir.file("bad.tmj")) << map.dump();
    const e2e::ToolRun run = run_tool(dir.path(), {"import", "bad.tmj", "-o", "out"});
    // A refusal has three parts: status 2, exactly one line that names the map and the place, and
    // no round written. Since no case creates "out", it can be checked without being removed in
    // between.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(one_error_line(run, "bad.tmj: " + refusal.message));
    EXPECT_FALSE(dir.exists("out"));
  }
}

// What Tiled 1.9 and later write, and what a user adds, still reads.
TEST(RoundtoolTiled, ReadsClassForTypeAndLeavesOutOtherObjects) {
  const WorkDir dir;
  const Bytes round = item_and_bridge(dir);
  json map = json::parse(read_text(dir.file("r.tmj")));
  for (const int layer : {1, 2}) {
    for (json& object : map["layers"][layer]["objects"]) {
      // The value is copied to the new key before the old one is erased, so that each object
      // carries "class" alone.
      object["class"] = object["type"];
      object.erase("type");
    }
  }
  // A note in the items layer, without a tile and off the grid. It has to be passed over by its
  // type, before its position is checked.
  map["layers"][1]["objects"].push_back({{"id", 40}, {"type", "note"}, {"x", 3}, {"y", 4}});
  // A note that looks just like the item: the same tile id in the same cell. If it were taken for
  // an item, the import would refuse it as a second item in row 1, column 2.
  map["layers"][1]["objects"].push_back({{"id", 42}, {"class", "note"}, {"gid", 260}, {"x", 64}, {"y", 88}});
  // A layer under a name that the tool does not use, with an object that has neither type nor
  // class.
  map["layers"].push_back({{"type", "objectgroup"}, {"name", "notes"}, {"objects", {{{"id", 41}, {"x", 1}, {"y", 1}}}}});
  std::ofstream(dir.file("class.tmj")) << map.dump();
  EXPECT_TRUE(imports_as(dir, "class.tmj", round));
}

// Layers that Tiled's Layer > Group Layers put into groups, even groups
// in groups, are read where they stand: none of their items is dropped.
TEST(RoundtoolTiled, ReadsTheLayersInsideGroups) {
  const WorkDir dir;
  const Bytes round = item_and_bridge(dir);
  json map = json::parse(read_text(dir.file("r.tmj")));
  json& group = grouped(map, "things");
  // Puts the bridges layer one group deeper, while the items stay in the outer group. An offset of
  // 0 and a parallax factor of 1 move nothing, so writing them out must not lead to a refusal.
  group["layers"][1] = {{"type", "group"}, {"name", "inner"}, {"offsetx", 0}, {"parallaxx", 1},
                        {"layers", {group["layers"][1]}}};
  std::ofstream(dir.file("grouped.tmj")) << map.dump();
  EXPECT_TRUE(imports_as(dir, "grouped.tmj", round));

  export_round(dir, "r", "r.tmx");
  std::string tmx = read_text(dir.file("r.tmx"));
  // Replacing zero characters inserts. The first object layer is the items layer, so both groups
  // open ahead of it and also enclose the bridges that follow.
  tmx.replace(tmx.find(" <objectgroup"), 0, "<group id=\"4\" name=\"things\"><group name=\"inner\" offsetx=\"0\">");
  // The place is looked up after the first insertion, which has moved everything behind it.
  tmx.replace(tmx.find("</map>"), 0, "</group></group>\n");
  std::ofstream(dir.file("grouped.tmx")) << tmx;
  EXPECT_TRUE(imports_as(dir, "grouped.tmx", round));
}

TEST(RoundtoolTiled, TmxRefusalsNameThePlaceToo) {
  const WorkDir dir;
  // One item and no bridge. The line numbers in the messages below count the lines of exactly this
  // map, so adding a cell that needs an object would shift them.
  RoundData round{};
  round[1][2] = RoundCell{1, 0, 0, 3, 1, 2, 0};
  dir.write("r", bytes_of(round));
  export_round(dir, "r", "r.tmx");
  const std::string tmx = read_text(dir.file("r.tmx"));
  // Each case replaces the first match of `from`, so the text has to pick out the right place.
  // value="2" finds the speed because the other properties of this item are 0, 0 and 1.
  const struct {
    std::string from;
    std::string to;
    std::string message;
  } refusals[] = {
      {"height=\"7\" tilewidth", "height=\"8\" tilewidth", "the map: 19 x 8 tiles, not 19 x 7"},
      {"<data encoding=\"csv\">", "<data encoding=\"base64\" compression=\"zstd\">",
       "layer \"back\": the data is compressed with zstd, which roundtool does not read (choose zlib, gzip or none "
       "in Tiled's map properties)"},
      {"value=\"2\"", "value=\"256\"", "layer \"items\", object 1, property speed: 256 is outside 0..255"},
      {"</map>", "", "line 32: not XML: Start-end tags mismatch"},
      // Tiled refuses an attribute given twice; it is no map then.
      {"tilewidth=\"32\"", "tilewidth=\"32\" tilewidth=\"16\"",
       "line 2: not XML: the attribute \"tilewidth\" appears twice"},
      {"<object id=\"1\"", "<object id=\"1\" x=\"0\"", "line 21: not XML: the attribute \"x\" appears twice"},
      {"<objectgroup id=\"2\"", "<group name=\"up\" offsety=\"-56\"/><objectgroup id=\"2\"",
       "group \"up\": an offset of (0, -56), which would move its layers off the grid (x = 32 column, y = 56 row + 32)"},
      // What the map writes is quoted where it could drive a terminal.
      {"object id=\"1\" type=\"item\" gid=\"260\" x=\"64\"", "object id=\"\x1b]0;x\a\" type=\"item\" gid=\"260\" x=\"65\"",
       "layer \"items\", object \"\\033]0;x\\a\": at (65, 88), off the grid (x = 32 column, y = 56 row + 32, "
       "within 19 x 7 cells)"},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.message);
    std::string bad = tmx;
    // If the exported map no longer holds `from`, find gives npos and replace throws, so the test
    // fails instead of importing an unchanged map.
    bad.replace(bad.find(refusal.from), refusal.from.size(), refusal.to);
    std::ofstream(dir.file("bad.tmx")) << bad;
    const e2e::ToolRun run = run_tool(dir.path(), {"import", "bad.tmx", "-o", "out"});
    EXPECT_TRUE(one_error_line(run, "bad.tmx: " + refusal.message));
    EXPECT_FALSE(dir.exists("out"));
  }
}

// The forms a map may come in besides the tool's own: from standard input
// (with the byte-order mark some editors write), CSV without a word of its
// encoding, TMX's <tile> elements (a blank one without gid), and a round's
// JSON that happens to hold a "layers" key too.
TEST(RoundtoolTiled, ReadsEveryFormAMapComesIn) {
  const WorkDir dir;
  const Bytes round = item_and_bridge(dir);
  export_round(dir, "r", "r.tmx");
  // The ending .json asks for the round's own JSON and not for a Tiled map; it becomes the last
  // form below.
  export_round(dir, "r", "r.json");
  json csv = json::parse(read_text(dir.file("r.tmj")));
  std::string ids;
  std::string tiles;
  for (const json& id : csv["layers"][0]["data"]) {
    // The ids joined with commas, as one string. It is put in the map below in place of the array.
    ids += (ids.empty() ? "" : ",") + id.dump();
    // Id 1 is tile code 0, the blank tile, and is written as an element without gid, so the reader
    // has to take a missing gid for code 0.
    tiles += id == 1 ? "<tile/>" : "<tile gid=\"" + id.dump() + "\"/>";
  }
  csv["layers"][0]["data"] = ids;
  std::ofstream(dir.file("csv.tmj")) << csv.dump();
  std::string tmx = read_text(dir.file("r.tmx"));
  const std::size_t data = tmx.find("<data encoding=\"csv\">");
  // Replaces the opening tag and the CSV text but keeps the closing tag, which the find has
  // located.
  tmx.replace(data, tmx.find("</data>") - data, "<data>" + tiles);
  std::ofstream(dir.file("tiles.tmx")) << tmx;
  json round_json = json::parse(read_text(dir.file("r.json")));
  // An empty list is enough to make the document look like a Tiled map to a check that asks for
  // this key alone.
  round_json["layers"] = json::array();
  // Standard input has no file name whose ending could tell the format, so for those two forms the
  // tool has to go by the content.
  const struct {
    const char* what;
    std::string map;  // a file, or - for the input
    std::string input;
  } forms[] = {
      {"CSV without its encoding", "csv.tmj", ""},
      {"TMX tiles, a blank one without gid", "tiles.tmx", ""},
      {"TMX with a byte-order mark on standard input", "-", "\xEF\xBB\xBF" + read_text(dir.file("r.tmx"))},
      {"a round's JSON with a layers key on standard input", "-", round_json.dump()},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.what);
    // The third argument is fed to the tool's standard input; it is empty for the forms that are
    // read from a file.
    const e2e::ToolRun run = run_tool(dir.path(), {"import", form.map, "-o", "imported", "--force"}, form.input);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.read("imported"), round);
  }
}

// A map needs its tileset pictures beside it, which standard output has not.
TEST(RoundtoolTiled, AMapToStandardOutputIsRefused) {
  const WorkDir dir;
  // Called for the file "r" that it writes; the bytes it returns are not needed.
  item_and_bridge(dir);
  for (const char* format : {"tmj", "tmx"}) {
    const e2e::ToolRun run = run_tool(dir.path(), {"export", "r", "--format", format, "-o", "-"});
    EXPECT_EQ(run.status, 2) << format;
    EXPECT_TRUE(one_error_line(run, "a Tiled map is written to a file, with its tileset pictures beside it: "
                                    "give -o MAP.tmj or -o MAP.tmx"));
    // Nothing may have been printed before the refusal, since a program reading the output would
    // take part of a map for a whole one.
    EXPECT_EQ(run.out, "") << format;
  }
}

// ----- the extension in Tiled -----

TEST(RoundtoolTiled, ExtensionWritesTheRoundOfEachMap) {
  SKIP_WITHOUT_TILED();
  const WorkDir dir;
  const Tiled tiled(dir);
  for (const NamedRound& round : table_of_rounds()) {
    dir.write(round.name, round.bytes);
    for (const char* extension : {".tmj", ".tmx"}) {
      SCOPED_TRACE(std::string(round.name) + extension);
      export_round(dir, round.name, round.name + std::string(extension));
      // The ending .1 makes Tiled hand the map to the extension's format for rounds. out.1 is
      // written anew for each map, and its status is checked before it is read.
      const e2e::ToolRun run = tiled.run(dir.path(), {"tiled", "--export-map", round.name + std::string(extension), "out.1"});
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(dir.read("out.1"), round.bytes);
    }
  }
}

// The map without what names this run's folders: the tileset pictures'
// places, Tiled's version.
json comparable(json map) {
  // The map is taken by value, so the caller's document keeps the keys erased here; the test below
  // still reads the image path from its own copy.
  map.erase("tiledversion");
  for (json& tileset : map["tilesets"]) tileset.erase("image");
  return map;
}

TEST(RoundtoolTiled, ExtensionOpensARoundAsTheMapTheToolExports) {
  SKIP_WITHOUT_TILED();
  const WorkDir dir;
  const Tiled tiled(dir);
  for (const NamedRound& round : table_of_rounds()) {
    SCOPED_TRACE(round.name);
    // The round gets the ending .1 so that Tiled opens it with the extension's format.
    const std::string name = std::string(round.name) + ".1";
    dir.write(name, round.bytes);
    const e2e::ToolRun run = tiled.run(dir.path(), {"tiled", "--export-map", name, "opened.tmj"});
    ASSERT_EQ(run.status, 0) << run.err;
    export_round(dir, name, "tool.tmj");
    const json opened = json::parse(read_text(dir.file("opened.tmj")));
    // Everything but the version and the picture paths has to match: layers, ids, objects,
    // properties and their order.
    EXPECT_EQ(comparable(opened), comparable(json::parse(read_text(dir.file("tool.tmj")))));
    // Its tileset pictures are the tool's, from the round's own artwork.
    const fs::path back_picture = dir.path() / opened["tilesets"][0]["image"].get<std::string>();
    // The paths were left out of the comparison above, so the picture is checked by its bytes.
    EXPECT_EQ(e2e::read_text(back_picture), read_text(dir.file("back-tiles.png")));
    // Goes one step further than comparing the text: the map that Tiled wrote, with its own
    // picture paths, has to draw as the tool renders the round.
    const e2e::ToolRun raster = tiled.run(dir.path(), {"tmxrasterizer", "--hide-layer", "bridges", "opened.tmj", "map.png"});
    ASSERT_EQ(raster.status, 0) << raster.err;
    ASSERT_EQ(run_tool(dir.path(), {"render", name, "-o", "render.png", "--force"}).status, 0);
    EXPECT_TRUE(map_equals_render(dir.file("map.png"), dir.file("render.png")));
  }
}

TEST(RoundtoolTiled, ExtensionRefusesAMapNoRoundCanBeWithTheToolsLine) {
  SKIP_WITHOUT_TILED();
  const WorkDir dir;
  const Tiled tiled(dir);
  dir.write("r", Bytes(rounds::kRoundFileBytes, 0));
  export_round(dir, "r", "r.tmj");
  json map = json::parse(read_text(dir.file("r.tmj")));
  // Index 3 is row 0, column 3. The flag 0x80000000 on id 1 gives the 2147483649 of the message.
  map["layers"][0]["data"][3] = 0x80000001u;
  std::ofstream(dir.file("flipped.tmj")) << map.dump();
  const e2e::ToolRun run = tiled.run(dir.path(), {"tiled", "--export-map", "flipped.tmj", "out.1"});
  // This is Tiled's exit status and not roundtool's, so it is checked for failure and not for a
  // value.
  EXPECT_NE(run.status, 0);
  // Searched for within the text, because Tiled may print lines of its own around the tool's.
  EXPECT_NE(run.err.find("layer \"back\", row 0, column 3: tile id 2147483649 is flipped or rotated"), std::string::npos)
      << run.err;
  EXPECT_FALSE(dir.exists("out.1"));
}

// A map saved from Tiled with its layers in a group gives the whole round;
// a group that moves them is refused with the tool's line. A round whose
// name starts with "-" opens and saves as any other.
TEST(RoundtoolTiled, ExtensionReadsGroupsAndNamesThatLookLikeOptions) {
  SKIP_WITHOUT_TILED();
  const WorkDir dir;
  const Tiled tiled(dir);
  const Bytes round = item_and_bridge(dir);
  json map = json::parse(read_text(dir.file("r.tmj")));
  // The returned group is not needed: without an offset it has to be read as if it were not there.
  grouped(map, "things");
  std::ofstream(dir.file("grouped.tmj")) << map.dump();
  e2e::ToolRun run = tiled.run(dir.path(), {"tiled", "--export-map", "grouped.tmj", "out.1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.read("out.1"), round);
  // Parsed again, because the map above is already grouped and grouped() needs the three layers of
  // the exported one.
  map = json::parse(read_text(dir.file("r.tmj")));
  grouped(map, "moved")["offsetx"] = 16;
  std::ofstream(dir.file("moved.tmj")) << map.dump();
  run = tiled.run(dir.path(), {"tiled", "--export-map", "moved.tmj", "moved.1"});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("group \"moved\": an offset of (16, 0), which would move its layers off the grid"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(dir.exists("moved.1"));

  // The "--" ends the options, so that "-o.1" is taken for a file name. It stands before the
  // target here and before the source in the run below, which covers both saving and opening.
  run = tiled.run(dir.path(), {"tiled", "--export-map", "r.tmj", "--", "-o.1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.read("-o.1"), round);
  run = tiled.run(dir.path(), {"tiled", "--export-map", "--", "-o.1", "opened.tmj"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Opened again, the round has to give the same map that the tool exported at the start of the
  // test.
  EXPECT_EQ(comparable(json::parse(read_text(dir.file("opened.tmj")))),
            comparable(json::parse(read_text(dir.file("r.tmj")))));
}

// ----- worlds -----

// The rounds of the table and numbered random ones, named out of order.
std::vector<std::pair<std::string, Bytes>> set_of_rounds() {
  std::vector<std::pair<std::string, Bytes>> set;
  for (const NamedRound& round : table_of_rounds()) set.emplace_back(round.name, round.bytes);
  // The order 10, 2, 1, 9 is neither by number nor by letter, so the export has to sort. Sorting
  // by letter would put round.10 ahead of round.2, which the expected order below would catch.
  for (int k : {10, 2, 1, 9}) set.emplace_back("round." + std::to_string(k), e2e::random_round_bytes(900 + k));
  return set;
}

TEST(RoundtoolTiled, AWorldOpensEveryMapInTheSheetsGridAndComesBackByteForByte) {
  SKIP_WITHOUT_TILED();
  const WorkDir dir;
  const Tiled tiled(dir);
  fs::create_directory(dir.file("rounds"));
  std::vector<std::string> args{"export"};
  for (const auto& [name, bytes] : set_of_rounds()) {
    dir.write("rounds/" + name, bytes);
    args.push_back("rounds/" + name);
  }
  // The folder "set" does not exist yet; the export has to make it.
  args.insert(args.end(), {"--columns", "3", "-o", "set/all.world"});
  const e2e::ToolRun run = run_tool(dir.path(), args);
  ASSERT_EQ(run.status, 0) << run.err;
  // Natural order: round.2 before round.10.
  const std::vector<std::string> order{"codes0", "codes133", "empty", "nothing", "random",
                                       "round.1", "round.2", "round.9", "round.10"};
  const json world = json::parse(read_text(dir.file("set/all.world")));
  EXPECT_EQ(world["type"], "world");
  ASSERT_EQ(world["maps"].size(), order.size());
  const e2e::ToolRun raster = tiled.run(dir.path(), {"tmxrasterizer", "--hide-layer", "bridges", "set/all.world", "world.png"});
  ASSERT_EQ(raster.status, 0) << raster.err;
  const std::optional<Pixels> drawn = read_pixels(dir.file("world.png"));
  ASSERT_TRUE(drawn);
  // Maps stand 640 pixels apart across and 448 down, which leaves gaps of 32 and 56 between them.
  // Nine maps in three columns make three rows: 2 x 640 + 608 = 1888 wide and 2 x 448 + 392 = 1288
  // high.
  EXPECT_EQ(drawn->width, 2 * 640 + 608);
  EXPECT_EQ(drawn->height, 2 * 448 + 392);
  for (std::size_t k = 0; k < order.size(); ++k) {
    SCOPED_TRACE(order[k]);
    const json& map = world["maps"][k];
    EXPECT_EQ(map["fileName"], order[k] + ".tmj");
    // The maps fill the grid row by row: k = 5, round.1, is column 2 of row 1, at (1280, 448).
    EXPECT_EQ(map["x"], 640 * static_cast<int>(k % 3));
    EXPECT_EQ(map["y"], 448 * static_cast<int>(k / 3));
    EXPECT_EQ(map["width"], 608);
    EXPECT_EQ(map["height"], 392);
    ASSERT_EQ(run_tool(dir.path(), {"render", "rounds/" + order[k], "-o", "render.png", "--force"}).status, 0);
    // Compares the part of the world's picture where this map should stand, so two maps that had
    // changed places would be noticed.
    EXPECT_TRUE(drawn_map_equals_screen(*drawn, map["x"], map["y"], *read_pixels(dir.file("render.png"))));
  }
  const e2e::ToolRun back = run_tool(dir.path(), {"import", "set/all.world", "-o", "back"});
  ASSERT_EQ(back.status, 0) << back.err;
  std::size_t count = 0;
  for (const auto& [name, bytes] : set_of_rounds()) {
    EXPECT_EQ(dir.read("back/" + name), bytes) << name;
    ++count;
  }
  // The loop shows that each round came back; the count shows that nothing else was written beside
  // them.
  EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(dir.file("back")), {})), count);
}

TEST(RoundtoolTiled, AWorldsGridIsTheSheetsAndItsUnreadableRoundsAreLeftOut) {
  const WorkDir dir;
  for (int k = 1; k <= 5; ++k) dir.write("r" + std::to_string(k), e2e::random_round_bytes(k));
  // The unreadable round stands in the middle on purpose: it must not leave a hole in the grid, so
  // r3 moves up to the third place.
  const e2e::ToolRun run = run_tool(dir.path(), {"export", "r5", "r1", "missing", "r3", "r2", "r4", "--order", "given", "-o", "w.world"});
  // The world is written with the rounds that could be read, but the status still tells that one
  // was missing.
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "cannot read missing: No such file or directory"));
  // Five rounds as the sheet lays them out: three rows of two.
  const json world = json::parse(read_text(dir.file("w.world")));
  // With --order given the places follow the command line, and no --columns is passed, so the tool
  // picks two columns itself. The fifth map stands alone in the third row, at y = 2 x 448 = 896.
  const std::vector<std::pair<std::string, std::pair<int, int>>> places{
      {"r5.tmj", {0, 0}}, {"r1.tmj", {640, 0}}, {"r3.tmj", {0, 448}}, {"r2.tmj", {640, 448}}, {"r4.tmj", {0, 896}}};
  ASSERT_EQ(world["maps"].size(), places.size());
  for (std::size_t k = 0; k < places.size(); ++k) {
    EXPECT_EQ(world["maps"][k]["fileName"], places[k].first);
    EXPECT_EQ(world["maps"][k]["x"], places[k].second.first);
    EXPECT_EQ(world["maps"][k]["y"], places[k].second.second);
  }
  // The refused name is the world's own, which exists from the export above.
  EXPECT_TRUE(one_error_line(run_tool(dir.path(), {"export", "r1", "-o", "w.world"}),
                             "cannot write w.world: it exists (--force replaces it)"));
}

// A world from someone else: each file name that would lead the reading
// out of the world's folder is refused on its own line, the other maps
// still come in.
TEST(RoundtoolTiled, AWorldsMapsAreRefusedOneByOne) {
  const WorkDir dir;
  fs::create_directories(dir.file("set/sub"));
  dir.write("a", e2e::random_round_bytes(1));
  dir.write("b", e2e::random_round_bytes(2));
  export_round(dir, "a", "set/a.tmj");
  export_round(dir, "b", "set/sub/b.tmj");
  // A good map outside the world's folder. It would import without trouble if it were followed, so
  // its absence at the end shows that the path was refused.
  export_round(dir, "a", "outside.tmj");
  // The target is relative to the link's own folder, "set", and so points to outside.tmj. The
  // link's name looks harmless, so the check has to follow it.
  fs::create_symlink("../outside.tmj", dir.file("set/link.tmj"));
  dir.write("set/broken.tmj", Bytes{'{'});
  // The messages count these entries from 1. Entry 7 has ".." in it but ends inside the folder, so
  // it is accepted and gives b; what counts is where a path leads, not how it is spelled.
  const json world{{"type", "world"},
                   {"maps",
                    {{{"fileName", "a.tmj"}}, {{"fileName", "../outside.tmj"}}, {{"fileName", "/etc/passwd"}},
                     {{"fileName", ""}}, {{"x", 0}}, {{"fileName", "link.tmj"}}, {{"fileName", "sub/../sub/b.tmj"}},
                     {{"fileName", "broken.tmj"}}, {{"fileName", "bad\nroundtool: fake"}}}}};
  std::ofstream(dir.file("set/w.world")) << world.dump();
  const e2e::ToolRun run = run_tool(dir.path(), {"import", "set/w.world", "-o", "in"});
  EXPECT_EQ(run.status, 2);
  const std::vector<std::string> lines = e2e::lines_of(run.err);
  // A name that holds a newline is quoted with an escape, so that each refusal stays on one line
  // of its own.
  const std::vector<std::string> expected{
      "roundtool: set/w.world: map 2 ../outside.tmj: leads outside the world's folder",
      "roundtool: set/w.world: map 3 /etc/passwd: is an absolute path, not one in the world's folder",
      "roundtool: set/w.world: map 4: has an empty \"fileName\"",
      "roundtool: set/w.world: map 5: has no \"fileName\" string",
      "roundtool: set/w.world: map 6 link.tmj: leads outside the world's folder through a link",
      "roundtool: set/w.world: map 9 \"bad\\nroundtool: fake\": holds a control character"};
  // Six refused names and one broken map. The names are checked before any map is read, so
  // broken.tmj comes last although it stands before entry 9 in the list.
  ASSERT_EQ(lines.size(), 7u) << run.err;
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(lines[k], expected[k]);
  // rfind from position 0 tests for a prefix. The rest of the line is the JSON parser's own
  // wording, which is left open.
  EXPECT_EQ(lines[6].rfind("roundtool: set/broken.tmj: not JSON", 0), 0u) << run.err;
  EXPECT_EQ(dir.read("in/a"), e2e::random_round_bytes(1));
  EXPECT_EQ(dir.read("in/b"), e2e::random_round_bytes(2));
  EXPECT_FALSE(dir.exists("in/outside"));
  EXPECT_FALSE(dir.exists("in/link"));
}

TEST(RoundtoolTiled, AWorldThatIsNoneOrListsTooManyIsRefusedInOneLine) {
  const WorkDir dir;
  json many{{"type", "world"}, {"maps", json::array()}};
  // Counting up to and including 10000 makes 10001 entries, one more than allowed. The file m.tmj
  // does not exist, so a single line also shows that the limit is checked before any map is
  // opened.
  for (int k = 0; k <= 10000; ++k) many["maps"].push_back({{"fileName", "m.tmj"}});
  const std::vector<std::pair<json, std::string>> cases{
      {many, "many.world: lists 10001 maps, more than the 10000 a world may list"},
      {{{"type", "map"}, {"maps", json::array()}}, "many.world: is no Tiled world (no \"type\": \"world\")"},
      {{{"type", "world"}, {"patterns", json::array()}}, "many.world: lists no maps (a world of patterns is not read)"},
      {json::array(), "many.world: is no Tiled world (no \"type\": \"world\")"}};
  // The cases share one file name, since the expected lines begin with it; truncating removes the
  // long first document before the short ones are written.
  for (const auto& [document, line] : cases) {
    std::ofstream(dir.file("many.world"), std::ios::trunc) << document.dump();
    const e2e::ToolRun run = run_tool(dir.path(), {"import", "many.world", "-o", "in"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(one_error_line(run, line));
    EXPECT_FALSE(dir.exists("in"));
  }
}

}  // namespace

#endif  // ROUNDTOOL_BINARY
