/*
 * Interprets the title layout, a small drawing language with one command a line. Each line that is
 * not blank or a comment is split into words, which carry their file and line number for messages,
 * and is then dispatched to the matching drawing step. Commands paint straight into one shared
 * framebuffer in file order, so later ones cover earlier ones. Sizes and positions are worked out
 * first and, except for black fills, tested against the areas the editor writes into; only then
 * are pixels touched. The first fault throws and ends the drawing.
 */
#include "title_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <string_view>
#include <vector>

#include "glyph_art.h"
#include "platform/console/font8x8.h"
#include "platform/console/framebuffer.h"

namespace make_pictures {
namespace {

constexpr int kFontSize = 8;
constexpr int kTileWidth = 32;
constexpr int kTileHeight = 8;
constexpr int kItemSize = 32;

struct Rect {
  int left, top, right, bottom;

  // All four edges belong to the rectangle, so sharing a single row or column counts. Over the
  // menu line, which starts at row 5, a bottom of 4 is clear and a bottom of 5 overlaps.
  bool overlaps(const Rect& other) const {
    return left <= other.right && other.left <= right && top <= other.bottom &&
           other.top <= bottom;
  }
};

struct KeptRegion {
  std::string_view name;
  Rect area;
};

// The editor writes into these itself, so the title leaves them black.
constexpr std::array<KeptRegion, 3> kKeptRegions{{
    {"the menu line", {16, 5, 623, 13}},
    {"the palette strip", {0, 368, 447, 399}},
    {"the info panel", {456, 372, 632, 396}},
}};

std::string describe(const Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// One layout line, cut at spaces. The original text and the end of each word are kept beside the
// words, so that text_after can return the rest of the line with its spacing intact.
class LayoutLine {
 public:
  LayoutLine(std::string text, std::string location)
      : text_(std::move(text)), location_(std::move(location)) {
    std::size_t pos = 0;
    while ((pos = text_.find_first_not_of(' ', pos)) != std::string::npos) {
      // The last word has no space after it; min turns the npos of that search into the text's
      // length. "text 8  20 Hi" gives the ends 4, 6, 10 and 13.
      const std::size_t end = std::min(text_.find(' ', pos), text_.size());
      words_.push_back(text_.substr(pos, end - pos));
      word_ends_.push_back(end);
      pos = end;
    }
  }

  [[noreturn]] void fail(const std::string& what) const { throw ArtError(location_ + what); }

  // Needs at least one word, which draw_title ensures by skipping blank lines.
  const std::string& command() const { return words_.front(); }

  // Words count from 0, the command itself, so the first argument is word 1.
  int number(std::size_t word, std::string_view what) const {
    int value = 0;
    if (!parse_number(word, value)) fail("expected a number for " + std::string(what));
    return value;
  }

  // An x position, or "center" for a run of `width_px` pixels in the middle.
  int x_position(std::size_t word, int width_px) const {
    if (word < words_.size() && words_[word] == "center") {
      // The width has to be known before the position, so callers measure their text first.
      return (platform::kScreenWidth - width_px) / 2;
    }
    int value = 0;
    if (!parse_number(word, value)) fail("expected a number or \"center\" for x");
    return value;
  }

  // What follows the first `words` words, after the one space that
  // separates it: spaces inside a text are kept.
  std::string text_after(std::size_t words) const {
    // Having a further word also proves that a space follows the last counted one, which keeps the
    // + 1 below inside the text. For "text 8 20   Hi" and 3 words the result is "  Hi".
    if (words >= words_.size()) fail("expected a text at the end of the line");
    return text_.substr(word_ends_[words - 1] + 1);
  }

  // The count includes the command, hence the minus one in the message: frame passes 5 and takes 4
  // numbers.
  void expect_words(std::size_t count) const {
    if (words_.size() > count) fail("unexpected \"" + words_[count] + "\" at the end of the line");
    if (words_.size() < count) fail(command() + " takes " + std::to_string(count - 1) + " numbers");
  }

  // Callers run this before they draw, with the full area they are about to cover.
  void check_kept_regions(const Rect& drawn) const {
    for (const auto& region : kKeptRegions) {
      if (drawn.overlaps(region.area)) {
        fail("draws " + describe(drawn) + " into " + std::string(region.name) + " " +
             describe(region.area) + ", which the editor overwrites; keep it black");
      }
    }
  }

 private:
  bool parse_number(std::size_t word, int& value) const {
    if (word >= words_.size()) return false;
    const std::string& digits = words_[word];
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it can't use, so the end test is what refuses
    // "12px". A value too large for an int sets the error instead, and a minus sign is accepted.
    return error == std::errc{} && end == digits.data() + digits.size();
  }

  std::string text_;
  std::string location_;
  std::vector<std::string> words_;
  std::vector<std::size_t> word_ends_;
};

// Two characters at scale 3 are (2 * 8 - 1) * 3 = 45 pixels wide. The text is never empty here,
// since text_after demands at least one more word.
int text_width_px(std::string_view text, int scale) {
  // The font keeps its rightmost column black: the last one adds no width.
  return (static_cast<int>(text.size()) * kFontSize - 1) * scale;
}

// Every pixel of the font becomes a block one pixel short of the scale in
// both directions: the black seams make the letters look built of tiles.
void draw_big_glyph(platform::Framebuffer& screen, int left, int top, int scale,
                    const std::array<std::uint8_t, 8>& glyph) {
  for (int row = 0; row < kFontSize; ++row) {
    for (int column = 0; column < kFontSize; ++column) {
      // The top bit is the leftmost column; unset pixels are left as they are, so the background
      // shows through.
      if ((glyph[static_cast<std::size_t>(row)] >> (7 - column) & 1) == 0) continue;
      const int x = left + column * scale;
      const int y = top + row * scale;
      // Both corners are drawn. At scale 3 the block runs from x to x + 1 and leaves the third
      // column as the seam; at scale 2 it is a single pixel.
      screen.bar(x, y, x + scale - 2, y + scale - 2);
    }
  }
}

void draw_big_text(platform::Framebuffer& screen, int x, int y, int scale, std::string_view text) {
  screen.setfillstyle(platform::kSolidFill, 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the cast, a byte above 0x7F would turn into a negative index where char is signed.
    draw_big_glyph(screen, x + static_cast<int>(i) * kFontSize * scale, y, scale,
                   platform::font_glyph(static_cast<unsigned char>(text[i])));
  }
}

// Keeps references to the tables and the screen, which must both outlive it. It holds no other
// state between lines.
class TitleComposer {
 public:
  TitleComposer(const GlyphTables& glyphs, platform::Framebuffer& screen)
      : glyphs_(glyphs), screen_(screen) {}

  // Each known command returns from here, so the failure at the end is reached only by an unknown
  // one.
  void run(const LayoutLine& line) {
    const std::string& command = line.command();
    if (command == "frame") return frame(line);
    if (command == "fill") return fill(line);
    if (command == "text") return text(line);
    if (command == "big") return big(line);
    if (command == "item") return glyph(line, glyphs_.items, kItemSize, kItemSize);
    if (command == "tile") return glyph(line, glyphs_.tiles, kTileWidth, kTileHeight);
    line.fail("unknown command \"" + command + "\" (frame, fill, text, big, item, tile)");
  }

 private:
  static Rect read_rect(const LayoutLine& line) {
    // A braced list is evaluated from left to right, so the leftmost bad number is the one
    // reported.
    return {line.number(1, "left"), line.number(2, "top"), line.number(3, "right"),
            line.number(4, "bottom")};
  }

  void frame(const LayoutLine& line) {
    line.expect_words(5);
    const Rect r = read_rect(line);
    // Tests the whole rectangle, not just its outline: a frame drawn around a kept region is
    // refused too.
    line.check_kept_regions(r);
    screen_.rectangle(r.left, r.top, r.right, r.bottom);
  }

  void fill(const LayoutLine& line) {
    line.expect_words(6);
    const Rect r = read_rect(line);
    const int colour = line.number(5, "the colour");
    if (colour != 0 && colour != 1) line.fail("a colour is 0 (black) or 1 (white)");
    // A black fill may cross the kept regions, because it leaves them black.
    if (colour == 1) line.check_kept_regions(r);
    screen_.setfillstyle(platform::kSolidFill, colour);
    screen_.bar(r.left, r.top, r.right, r.bottom);
  }

  void text(const LayoutLine& line) {
    // The text starts after the command, x and y.
    const std::string words = line.text_after(3);
    const int width = text_width_px(words, 1);
    const int x = line.x_position(1, width);
    const int y = line.number(2, "y");
    line.check_kept_regions({x, y, x + width - 1, y + kFontSize - 1});
    screen_.outtextxy(x, y, words);
  }

  void big(const LayoutLine& line) {
    const std::string words = line.text_after(4);
    const int scale = line.number(3, "the scale");
    // At scale 1 the block's far corner, x + scale - 2, would lie left of its start.
    if (scale < 2) line.fail("the scale is 2 or more; text draws the font at scale 1");
    const int width = text_width_px(words, scale);
    const int x = line.x_position(1, width);
    const int y = line.number(2, "y");
    line.check_kept_regions({x, y, x + width - 1, y + kFontSize * scale - 1});
    draw_big_text(screen_, x, y, scale, words);
  }

  // Serves both tables; the caller's width and height decide how the bytes are cut into glyphs.
  void glyph(const LayoutLine& line, std::span<const std::uint8_t> table, int width, int height) {
    line.expect_words(4);
    const int index = line.number(1, "the glyph number");
    const int x = line.number(2, "x");
    const int y = line.number(3, "y");
    // Derived from the table itself: 320 bytes of 32 by 8 tiles make 320 / 32 = 10 glyphs.
    const int glyph_count = static_cast<int>(table.size()) / (width / 8 * height);
    // Has to come before glyph_block, which cuts the glyph out without a range check.
    if (index < 0 || index >= glyph_count) {
      line.fail("there is no glyph " + std::to_string(index) + " (0 to " +
                std::to_string(glyph_count - 1) + ")");
    }
    line.check_kept_regions({x, y, x + width - 1, y + height - 1});
    screen_.putimage(x, y, glyph_block(table, width, height, index), platform::kCopyPut);
  }

  const GlyphTables& glyphs_;
  platform::Framebuffer& screen_;
};

}  // namespace

// Builds the form putimage takes: a 4-byte size header, then the glyph's rows. A 32 by 8 tile
// makes a block of 36 bytes, and tile 3 is copied from byte 96 of the table. The index must lie
// within the table, as subspan does not check it.
std::vector<std::uint8_t> glyph_block(std::span<const std::uint8_t> table, int width_px,
                                      int height_px, int index) {
  constexpr std::size_t kHeaderBytes = 4;
  const auto glyph_bytes = static_cast<std::size_t>(width_px / 8 * height_px);
  std::vector<std::uint8_t> block(kHeaderBytes + glyph_bytes);
  platform::write_block_header(block, width_px, height_px);
  const auto glyph = table.subspan(static_cast<std::size_t>(index) * glyph_bytes, glyph_bytes);
  std::copy(glyph.begin(), glyph.end(), block.begin() + kHeaderBytes);
  return block;
}

void draw_title(std::istream& layout, const std::string& source_name, const GlyphTables& glyphs,
                platform::Framebuffer& screen) {
  TitleComposer composer(glyphs, screen);
  std::string text;
  // Skipped lines are counted too, so the numbers in messages match the file.
  for (int line_number = 1; std::getline(layout, text); ++line_number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const auto first = text.find_first_not_of(' ');
    // '#' starts a comment only as the first character after any spaces; further on it is part of
    // the command's words.
    if (first == std::string::npos || text[first] == '#') continue;
    composer.run(LayoutLine(text, art_location(source_name, line_number)));
  }
}

void draw_title_file(const std::filesystem::path& path, const GlyphTables& glyphs,
                     platform::Framebuffer& screen) {
  std::ifstream layout(path);
  if (!layout) throw ArtError(path.string() + ": cannot be opened");
  draw_title(layout, path.string(), glyphs, screen);
}

}  // namespace make_pictures
