// Key scripts and expected screens shared by the editor tests: the way into
// and out of both editors, the cell geometry, glyph tables whose every glyph
// (glyph 0 included) shows, and a small model of the screen built from the
// title picture with plain pixel operations.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/pictures.h"
#include "platform/console/font8x8.h"
#include "platform/console/framebuffer.h"
#include "round/round_file.h"
#include "round/round_terms.h"
#include "support/harness.h"

namespace editor_keys {

using e2e::Bytes;
using rounds::RoundCell;
using rounds::RoundData;

// From the main menu into an editor.
inline const std::string kBackgroundEditor = "2\r1\r";
inline const std::string kItemEditor = "2\r2\r";
// From inside an editor: Enter leaves it, then the edit menu's 0, the file
// menu and its save under "round.1" (typed, since a load changes the name
// offered).
inline const std::string kLeaveAndSave =
    "\r0\r1\r2\r" + std::string(20, e2e::kBackspace) + "round.1\r";
inline const std::string kEditMenuPrompt = "1.background 2.item 0.quit";

// From the main menu: load `name` (the offered name Backspaced away) and go
// back to the main menu.
inline std::string load_round(std::string_view name) {
  return "1\r1\r" + std::string(20, e2e::kBackspace) + std::string(name) + "\r0\r";
}

inline std::string repeat(std::string_view keys, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += keys;
  return all;
}

// From slot 0, the shorter way round: right arrows up to slot 7, left
// arrows (through the wrap 0 -> 13) beyond.
inline std::string select_slot(int slot) {
  return slot <= 7 ? repeat(e2e::right_arrow(), slot) : repeat(e2e::left_arrow(), 14 - slot);
}

// Selects a slot, places it, typing each answer and Enter at its question,
// and selects slot 0 again, so that such steps can be chained.
inline std::string place(int slot, const std::vector<std::string>& answers = {}) {
  std::string keys = select_slot(slot) + "0";
  for (const std::string& answer : answers) keys += answer + "\r";
  return keys + (slot <= 7 ? repeat(e2e::left_arrow(), slot) : repeat(e2e::right_arrow(), 14 - slot));
}

// The most digits each question of a placement from the slot takes: the
// bridge's first move in the background editor, the item's questions in
// the item editor.
inline std::vector<int> background_answer_digits(int slot) {
  if (rounds::tile_kind(static_cast<std::uint8_t>(slot)) != rounds::TileKind::kBridge) return {};
  return {rounds::kBridgeMoveDigits};
}
inline std::vector<int> item_answer_digits(int slot) {
  std::vector<int> digits;
  for (const rounds::Question q : rounds::item_terms(slot).questions()) {
    digits.push_back(rounds::question_terms(q).digits);
  }
  return digits;
}

// A key script and the cell the frame ends on.
struct MoveCase {
  const char* name;
  std::string keys;
  int row;
  int column;
};

inline constexpr int cell_x(int column) { return 16 + 32 * column; }
inline constexpr int tile_y(int row) { return 18 + 56 * row; }
inline constexpr int upper_y(int row) { return tile_y(row) - 32; }
inline constexpr int lower_y(int row) { return tile_y(row) + 8; }

inline constexpr int kStripTop = 368;
inline constexpr int kPanelLeft = 456;
inline constexpr int kPanelTop = 372;
inline constexpr int kPanelRight = 632;
inline constexpr int kPanelBottom = 396;

// The harness's glyph tables with a patterned glyph 0, so that drawing the
// blank glyph and erasing to black look different.
inline Bytes back_glyphs() {
  Bytes table = e2e::test_back();
  for (int i = 0; i < 32; ++i) table[i] = static_cast<std::uint8_t>(0xC3 ^ (i * 5));
  return table;
}
inline Bytes item_glyphs() {
  Bytes table = e2e::test_item();
  for (int i = 0; i < 128; ++i) table[i] = static_cast<std::uint8_t>(0x3C ^ (i * 3));
  return table;
}

// For in-process runs: the glyph tables above as the program holds them
// (at their full buffer sizes) while this exists, the former ones after.
class InProcessGlyphTables {
 public:
  InProcessGlyphTables() : back_(pictures::backimg), item_(pictures::itemimg) {
    pictures::backimg = back_glyphs();
    pictures::backimg.resize(pictures::kBackBytes);
    pictures::itemimg = item_glyphs();
    pictures::itemimg.resize(pictures::kItemBytes);
  }
  ~InProcessGlyphTables() {
    pictures::backimg = back_;
    pictures::itemimg = item_;
  }
  InProcessGlyphTables(const InProcessGlyphTables&) = delete;
  InProcessGlyphTables& operator=(const InProcessGlyphTables&) = delete;

 private:
  Bytes back_;
  Bytes item_;
};

// A work folder with the test title and the glyph tables above.
class EditorDir : public e2e::WorkDir {
 public:
  EditorDir() {
    write("back.fnt", back_glyphs());
    write("item.fnt", item_glyphs());
  }
};

// Round files, record by record in row-major order.
inline RoundData parse_round(const Bytes& bytes) {
  RoundData round{};
  std::size_t at = 0;
  for (auto& row : round) {
    for (RoundCell& c : row) {
      std::uint8_t* fields[] = {&c.back, &c.backmove, &c.enuge, &c.item, &c.itemmove, &c.speed, &c.amount};
      for (std::uint8_t* f : fields) *f = at < bytes.size() ? bytes[at++] : 0;
    }
  }
  return round;
}
inline Bytes round_file(const RoundData& round) {
  Bytes bytes;
  for (const auto& row : round) {
    for (const RoundCell& c : row) {
      bytes.insert(bytes.end(), {c.back, c.backmove, c.enuge, c.item, c.itemmove, c.speed, c.amount});
    }
  }
  return bytes;
}

inline std::string describe(const RoundCell& c) {
  std::string text = "{";
  for (int f : {c.back, c.backmove, c.enuge, c.item, c.itemmove, c.speed, c.amount}) {
    text += (text.size() > 1 ? " " : "") + std::to_string(f);
  }
  return text + "}";
}
// The cells that differ, as "row r column c: {fields} instead of {fields}".
inline std::string round_diff(const RoundData& got, const RoundData& want) {
  std::string diff;
  for (int r = 0; r < rounds::kRows; ++r) {
    for (int c = 0; c < rounds::kColumns; ++c) {
      if (got[r][c] == want[r][c]) continue;
      diff += "row " + std::to_string(r) + " column " + std::to_string(c) + ": " +
              describe(got[r][c]) + " instead of " + describe(want[r][c]) + "\n";
    }
  }
  return diff;
}

// --- The screen model -----------------------------------------------------

inline platform::Framebuffer title_screen() {
  platform::Framebuffer screen;
  const Bytes title = e2e::test_title();
  std::copy(title.begin(), title.end(), screen.bits().begin());
  return screen;
}

inline void fill(platform::Framebuffer& s, int left, int top, int right, int bottom, int colour) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) s.set_pixel(x, y, colour);
  }
}

// A glyph that replaces its whole block; bytes past the table are black.
inline void put_glyph(platform::Framebuffer& s, int x, int y, int width, int height,
                      const Bytes& table, int index) {
  const int row_bytes = width / 8;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const std::size_t at = static_cast<std::size_t>(row_bytes) * (index * height + r) + c / 8;
      s.set_pixel(x + c, y + r, at < table.size() ? (table[at] >> (7 - c % 8)) & 1 : 0);
    }
  }
}
inline void put_tile(platform::Framebuffer& s, int x, int y, int glyph) {
  put_glyph(s, x, y, 32, 8, back_glyphs(), glyph);
}
inline void put_item(platform::Framebuffer& s, int x, int y, int glyph) {
  put_glyph(s, x, y, 32, 32, item_glyphs(), glyph);
}

inline void flip(platform::Framebuffer& s, int x, int y) { s.set_pixel(x, y, 1 - s.pixel(x, y)); }

inline void flip_outline(platform::Framebuffer& s, int left, int top, int right, int bottom) {
  for (int x = left; x <= right; ++x) {
    flip(s, x, top);
    flip(s, x, bottom);
  }
  for (int y = top + 1; y < bottom; ++y) {
    flip(s, left, y);
    flip(s, right, y);
  }
}
// The two cursor frames, by the cell they stand on.
inline void back_frame(platform::Framebuffer& s, int row, int column) {
  flip_outline(s, cell_x(column), tile_y(row) - 1, cell_x(column) + 31, tile_y(row) + 8);
}
inline void item_frame(platform::Framebuffer& s, int row, int column) {
  flip_outline(s, cell_x(column) - 1, upper_y(row) - 1, cell_x(column) + 32, upper_y(row) + 32);
}

// Text only sets pixels.
inline void write_text(platform::Framebuffer& s, int x, int y, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = platform::font_glyph(static_cast<unsigned char>(text[i]));
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        if ((glyph[r] >> (7 - c)) & 1) s.set_pixel(x + 8 * static_cast<int>(i) + c, y + r, 1);
      }
    }
  }
}

struct Text {
  int x;
  int y;
  std::string text;
};
using Texts = std::vector<Text>;

// The info panel erased, then the texts written.
inline void panel(platform::Framebuffer& s, const Texts& texts) {
  fill(s, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, 0);
  for (const Text& t : texts) write_text(s, t.x, t.y, t.text);
}

// The palette strip with glyphs 0..n-1 of the table, h high, and the given
// slot (or none, -1) shown inverted.
inline void strip(platform::Framebuffer& s, const Bytes& table, int glyphs, int height,
                  int inverted_slot) {
  fill(s, 0, kStripTop, 447, 399, 1);
  for (int k = 0; k < glyphs; ++k) put_glyph(s, 32 * k, kStripTop, 32, height, table, k);
  if (inverted_slot < 0) return;
  for (int y = kStripTop; y <= 399; ++y) {
    for (int x = 32 * inverted_slot; x < 32 * inverted_slot + 32; ++x) flip(s, x, y);
  }
}
inline void back_strip(platform::Framebuffer& s, int inverted_slot) {
  strip(s, back_glyphs(), 10, 8, inverted_slot);
}
inline void item_strip(platform::Framebuffer& s, int inverted_slot) {
  strip(s, item_glyphs(), 14, 32, inverted_slot);
}

// What the tests need to tell the two editors apart.
struct Editor {
  const char* name;
  std::string enter;  // from the main menu
  int first_row;      // the row of the first cell under the cursor
  void (*strip)(platform::Framebuffer&, int inverted_slot);
  void (*frame)(platform::Framebuffer&, int row, int column);
};
inline const Editor kBackground{"background", kBackgroundEditor, 0, back_strip, back_frame};
inline const Editor kItem{"item", kItemEditor, 1, item_strip, item_frame};

inline std::string move_to(const Editor& editor, int row, int column) {
  return repeat("2", row - editor.first_row) + repeat("6", column);
}

// An editor after moves only, on an empty round over the title: the frame at
// the cell and the cell display of an empty cell.
inline platform::Framebuffer moved_screen(const Editor& editor, int row, int column) {
  platform::Framebuffer expected = title_screen();
  editor.strip(expected, 0);
  editor.frame(expected, row, column);
  panel(expected, {{kPanelLeft, kPanelTop, "BLANK"}});
  return expected;
}

// Everything below the menu line, where the editors draw.
inline std::string same_below_menu(const platform::Framebuffer& actual,
                                   const platform::Framebuffer& expected) {
  return e2e::same_region(actual, expected, 0, 14, 639, 399);
}

}  // namespace editor_keys
