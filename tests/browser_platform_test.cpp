// The browser page's pieces of plain C++: its keyboard table (the DOM's
// KeyboardEvent.code and .key to the console's codes, as the window maps
// SDL's keys), the coding of its pointer events beside the key codes, the
// canvas rows it converts from the one-bit screen, and its names of files,
// read as std::filesystem reads them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "platform/browser/browser_folder_names.h"
#include "platform/browser/browser_keys.h"
#include "platform/browser/browser_picture.h"
#include "platform/browser/browser_pointer.h"
#include "platform/console/framebuffer.h"

namespace {

namespace keys = platform::browser_keys;
using platform::CanvasPicture;
using platform::ChangedRows;
using platform::Framebuffer;
using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr int extended(int scan_code) { return keys::kExtendedKey | scan_code; }

struct KeyCase {
  const char* name;
  const char* code;  // KeyboardEvent.code
  const char* key;   // KeyboardEvent.key
  int modifiers;
  int expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class BrowserKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeys, GiveTheWindowsCodes) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(keys::key_codes(c.code, c.key, c.modifiers), c.expected);
}

constexpr int kNone = 0;

INSTANTIATE_TEST_SUITE_P(
    Table, BrowserKeys,
    testing::Values(
        // The keypad gives digits and the point with the host's Num Lock on
        // or off (the key then says what it would do off).
        KeyCase{"keypad_8_numlock_on", "Numpad8", "8", kNone, '8'},
        KeyCase{"keypad_8_numlock_off", "Numpad8", "ArrowUp", kNone, '8'},
        KeyCase{"keypad_0_numlock_off", "Numpad0", "Insert", kNone, '0'},
        KeyCase{"keypad_5_numlock_off", "Numpad5", "Clear", kNone, '5'},
        KeyCase{"keypad_point_numlock_off", "NumpadDecimal", "Delete", kNone, '.'},
        KeyCase{"keypad_point_with_a_comma_layout", "NumpadDecimal", ",", kNone, '.'},
        KeyCase{"keypad_enter", "NumpadEnter", "Enter", kNone, 13},
        KeyCase{"enter", "Enter", "Enter", kNone, 13},
        KeyCase{"ctrl_enter_is_enter", "Enter", "Enter", keys::kCtrl, 13},
        KeyCase{"backspace", "Backspace", "Backspace", kNone, 8},
        KeyCase{"tab", "Tab", "Tab", keys::kShift, 9},
        KeyCase{"escape", "Escape", "Escape", kNone, 27},
        // Extended keys: 0, then the PC scan code.
        KeyCase{"left", "ArrowLeft", "ArrowLeft", kNone, extended(75)},
        KeyCase{"right", "ArrowRight", "ArrowRight", kNone, extended(77)},
        KeyCase{"up", "ArrowUp", "ArrowUp", kNone, extended(72)},
        KeyCase{"down", "ArrowDown", "ArrowDown", kNone, extended(80)},
        KeyCase{"home", "Home", "Home", kNone, extended(71)},
        KeyCase{"page_down", "PageDown", "PageDown", kNone, extended(81)},
        KeyCase{"delete", "Delete", "Delete", kNone, extended(83)},
        KeyCase{"f1", "F1", "F1", kNone, extended(59)},
        KeyCase{"f10", "F10", "F10", kNone, extended(68)},
        KeyCase{"f12", "F12", "F12", kNone, extended(134)},
        // F11 is the browser's full screen, as it is the window's.
        KeyCase{"f11_stays_the_browsers", "F11", "F11", kNone, keys::kNotForEditor},
        // Ctrl with a letter of the layout, or of the key's place.
        KeyCase{"ctrl_z", "KeyZ", "z", keys::kCtrl, 26},
        KeyCase{"ctrl_y", "KeyY", "y", keys::kCtrl, 25},
        KeyCase{"ctrl_shift_a", "KeyA", "A", keys::kCtrl | keys::kShift, 1},
        KeyCase{"ctrl_z_on_a_german_layout", "KeyY", "z", keys::kCtrl, 26},
        KeyCase{"ctrl_with_a_cyrillic_letter", "KeyZ", "\xd1\x8f", keys::kCtrl, 26},
        KeyCase{"ctrl_with_a_digit", "Digit1", "1", keys::kCtrl, keys::kNotForEditor},
        // Characters as typed; AltGr (Ctrl and Alt) types them too.
        KeyCase{"letter", "KeyR", "r", kNone, 'r'},
        KeyCase{"shifted_letter", "KeyR", "R", keys::kShift, 'R'},
        KeyCase{"main_row_digit", "Digit7", "7", kNone, '7'},
        KeyCase{"period", "Period", ".", kNone, '.'},
        KeyCase{"space", "Space", " ", kNone, ' '},
        KeyCase{"tilde", "Backquote", "~", keys::kShift, '~'},
        KeyCase{"altgr_at_sign", "KeyQ", "@", keys::kCtrl | keys::kAlt, '@'},
        // Alt, Cmd, and Ctrl with an extended key make the browser's
        // shortcuts; Shift leaves an arrow an arrow.
        KeyCase{"alt_letter", "KeyA", "a", keys::kAlt, keys::kNotForEditor},
        KeyCase{"alt_left_goes_back", "ArrowLeft", "ArrowLeft", keys::kAlt, keys::kNotForEditor},
        KeyCase{"alt_enter", "Enter", "Enter", keys::kAlt, keys::kNotForEditor},
        KeyCase{"cmd_left", "ArrowLeft", "ArrowLeft", keys::kMeta, keys::kNotForEditor},
        KeyCase{"ctrl_right", "ArrowRight", "ArrowRight", keys::kCtrl, keys::kNotForEditor},
        KeyCase{"ctrl_f5", "F5", "F5", keys::kCtrl, keys::kNotForEditor},
        KeyCase{"shift_left", "ArrowLeft", "ArrowLeft", keys::kShift, extended(75)},
        KeyCase{"ctrl_keypad_digit", "Numpad4", "4", keys::kCtrl, '4'},
        // The rest stays the browser's.
        KeyCase{"not_ascii", "KeyE", "\xc3\xa9", kNone, keys::kNotForEditor},
        KeyCase{"dead_key", "BracketLeft", "Dead", kNone, keys::kNotForEditor},
        KeyCase{"shift_alone", "ShiftLeft", "Shift", keys::kShift, keys::kNotForEditor},
        KeyCase{"cmd_letter", "KeyC", "c", keys::kMeta, keys::kNotForEditor},
        KeyCase{"unknown_place", "", "Unidentified", kNone, keys::kNotForEditor}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The waiting reader's keys decide, plain codes and extended keys apart.
TEST(BrowserKeys, ReaderTakesOnlyItsOwnKeys) {
  const auto keys = platform::KeySet{}.plain('0', '9').extended(75);
  EXPECT_TRUE(keys::reader_takes(keys, '5'));
  EXPECT_TRUE(keys::reader_takes(keys, extended(75)));
  EXPECT_FALSE(keys::reader_takes(keys, 75));  // 'K' is no arrow
  EXPECT_FALSE(keys::reader_takes(keys, extended('5')));
  EXPECT_FALSE(keys::reader_takes(keys, keys::kNotForEditor));
  EXPECT_FALSE(keys::reader_takes(platform::KeySet{}, 13));
}

// --- The canvas picture ----------------------------------------------------

std::uint32_t canvas_pixel(const CanvasPicture& picture, int x, int y) {
  const std::uint8_t* p = picture.rgba().data() + 4 * (static_cast<std::size_t>(y) * kScreenWidth + x);
  return static_cast<std::uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Every canvas pixel is opaque white where the screen is 1, opaque black
// where it is 0.
std::string canvas_differences(const CanvasPicture& picture, const Framebuffer& screen) {
  int differing = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t want = screen.pixel(x, y) ? platform::kCanvasWhite : platform::kCanvasBlack;
      differing += canvas_pixel(picture, x, y) != want;
    }
  }
  return differing ? std::to_string(differing) + " canvas pixels differ" : "";
}

namespace pointers = platform::browser_pointer;
using platform::Pointer;
using platform::PointerKind;

constexpr int kPress = 0;
constexpr int kDoublePress = 1;
constexpr int kWheel = 2;
constexpr int kDrag = 3;
constexpr int kRelease = 4;

// What the page sends comes back as the window's pointer event, never as a
// key: the corners of the picture, every kind, Shift, the wheel's largest
// turns, and drags and releases off the picture at (-1, -1).
TEST(BrowserPointer, EveryKindComesBackWhole) {
  const struct {
    int kind, x, y, steps;
    bool shift;
    Pointer expected;
  } cases[] = {
      {kPress, 0, 0, 0, false, {PointerKind::kPress, 0, 0, 0, false}},
      {kPress, 639, 399, 0, true, {PointerKind::kPress, 639, 399, 0, true}},
      {kDoublePress, 48, 134, 0, false, {PointerKind::kDoublePress, 48, 134, 0, false}},
      {kPress, 5, 6, 7, false, {PointerKind::kPress, 5, 6, 0, false}},  // a press has no notches
      {kDrag, 100, 200, 0, true, {PointerKind::kDrag, 100, 200, 0, true}},
      {kDrag, -3, 200, 0, false, {PointerKind::kDrag, -1, -1, 0, false}},
      {kRelease, 640, 0, 0, true, {PointerKind::kRelease, -1, -1, 0, true}},
      {kRelease, 0, 399, 0, false, {PointerKind::kRelease, 0, 399, 0, false}},
      {kWheel, 0, 0, 1, false, {PointerKind::kWheel, 0, 0, 1, false}},
      {kWheel, 300, 300, -3, true, {PointerKind::kWheel, 0, 0, -3, true}},
      {kWheel, 0, 0, 1000, false, {PointerKind::kWheel, 0, 0, 1000, false}},
      {kWheel, 0, 0, -5000, false, {PointerKind::kWheel, 0, 0, -1000, false}},  // one event's most
  };
  for (const auto& c : cases) {
    const int codes = pointers::encode(c.kind, c.x, c.y, c.steps, c.shift);
    EXPECT_NE(codes & pointers::kPointerEvent, 0);
    EXPECT_EQ(pointers::decode(codes), c.expected) << c.kind << " " << c.x << " " << c.y;
  }
}

TEST(BrowserPointer, NothingForAPressOffThePictureOrNoKind) {
  for (const auto& [kind, x, y, steps] : {std::array{kPress, -1, 0, 0}, {kPress, 640, 0, 0},
                                          {kDoublePress, 0, 400, 0}, {kPress, 0, -1, 0},
                                          {kWheel, 0, 0, 0}, {5, 1, 1, 1}, {-1, 1, 1, 1}}) {
    EXPECT_EQ(pointers::encode(kind, x, y, steps, false), pointers::kNoEvent)
        << kind << " " << x << " " << y;
  }
}

// Every key code the page may send, and a damaged pointer event, decode to
// no pointer: the backend hands the keys on as keys.
TEST(BrowserPointer, KeyCodesAreNoPointer) {
  for (const int codes : {0, 13, int{'8'}, 255, keys::kExtendedKey | 134, keys::kNotForEditor}) {
    EXPECT_EQ(pointers::decode(codes), std::nullopt) << codes;
  }
  EXPECT_EQ(pointers::decode(pointers::kPointerEvent | 5 << 24), std::nullopt);
  EXPECT_EQ(pointers::decode(pointers::kPointerEvent | 401 << 12 | 5), std::nullopt);
}

TEST(CanvasPicture, RgbaBytesAreOpaqueWhiteAndBlack) {
  Framebuffer screen;
  screen.set_pixel(0, 0, 1);
  CanvasPicture picture;
  picture.update(screen);
  const std::uint8_t* first = picture.rgba().data();
  EXPECT_EQ(std::vector<int>(first, first + 8), (std::vector<int>{255, 255, 255, 255, 0, 0, 0, 255}));
  EXPECT_EQ(picture.rgba().size(), 4u * kScreenWidth * kScreenHeight);
}

TEST(CanvasPicture, FirstPictureIsWholeThenOnlyTheChangedRows) {
  Framebuffer screen;
  CanvasPicture picture;
  const ChangedRows whole = picture.update(screen);
  EXPECT_EQ(whole.first, 0);
  EXPECT_EQ(whole.last, kScreenHeight - 1);
  EXPECT_TRUE(picture.update(screen).empty());

  screen.set_pixel(5, 17, 1);
  screen.set_pixel(639, 230, 1);
  const ChangedRows band = picture.update(screen);
  EXPECT_EQ(band.first, 17);
  EXPECT_EQ(band.last, 230);
  EXPECT_EQ(canvas_differences(picture, screen), "");

  screen.set_pixel(639, 399, 1);
  const ChangedRows last = picture.update(screen);
  EXPECT_EQ(last.first, 399);
  EXPECT_EQ(last.last, 399);
}

TEST(CanvasPicture, FollowsAnyRunOfScreens) {
  std::mt19937 random(13);
  Framebuffer screen;
  CanvasPicture picture;
  for (int step = 0; step < 40; ++step) {
    const int top = static_cast<int>(random() % kScreenHeight);
    const int bottom = top + static_cast<int>(random() % (kScreenHeight - top));
    screen.setfillstyle(platform::kSolidFill, static_cast<int>(random() % 2));
    screen.bar(static_cast<int>(random() % kScreenWidth), top, static_cast<int>(random() % kScreenWidth),
               bottom);
    picture.update(screen);
    ASSERT_EQ(canvas_differences(picture, screen), "") << "after step " << step;
  }
}

// Names as the page's file system may see them: bare, relative, absolute,
// with separators doubled or at the end, and with "." and ".." anywhere.
constexpr std::array<const char*, 27> kNames{
    "",        "a",        "a/",       "/a/b",      "/a/b/",   "/",           "a/b/c",
    "a//b",    "a/./b",    "./a",      ".",         "..",      "../a",        "a/..",
    "a/../..", "/..",      "/../a",    "a/b/../../..", "x/../y/", "./",        "a/.",
    "../",     "a/b/..",   "/work/./title/..", "/work//title", "b/../../c/.", "/a/b/../",
};

TEST(BrowserFolderNames, ReadEveryNameAsStdFilesystemDoes) {
  namespace fs = std::filesystem;
  namespace names = platform::browser_names;
  const std::string current = "/home/user/work";
  for (const std::string name : kNames) {
    SCOPED_TRACE("\"" + name + "\"");
    EXPECT_EQ(names::parent_folder(name), fs::path(name).parent_path().string());
    EXPECT_EQ(names::lexically_normal(name), fs::path(name).lexically_normal().string());
    if (!name.empty()) {
      EXPECT_EQ(names::name_in(name, "title"), (fs::path(name) / "title").string());
      EXPECT_EQ(names::name_in("pictures", name), (fs::path("pictures") / name).string());
    }
    const fs::path normal = (fs::path(current) / name).lexically_normal();
    const fs::path shown = normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
    EXPECT_EQ(names::absolute_folder_name(current, name), shown.string());
  }
}

TEST(BrowserFolderNames, AFolderLeftEmptyIsTheCurrentOne) {
  EXPECT_EQ(platform::browser_names::name_in("", "title"), "title");
  EXPECT_EQ(platform::browser_names::absolute_folder_name("/work", ""), "/work");
  EXPECT_EQ(platform::browser_names::absolute_folder_name("/", ""), "/");
}

}  // namespace
