#include "shell/help_page.h"

#include <array>
#include <string>
#include <string_view>

#include "editors/question_texts.h"
#include "pictures/pictures.h"
#include "platform/console/key_codes.h"
#include "platform/console/services.h"
#include "round/round_terms.h"
#include "shell/menu_prompts.h"

namespace shell {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr int kCharWidth = 8;
constexpr int kLineHeight = 8;
constexpr int kLeft = 8;
constexpr int kRight = kScreenWidth - 8;

constexpr int chars_between(int left_x, int right_x) { return (right_x - left_x) / kCharWidth; }

// --- What the page says ---------------------------------------------------

struct Line {
  int y;
  std::string_view text;
};

constexpr int kTitleY = 0;
constexpr std::string_view kCloseHint = "any key closes this page";

constexpr int kMenuHeadingY = 10;
constexpr int kMenuLinesY = 20;
constexpr int kMenuAnswersX = kLeft + 44 * kCharWidth;

struct MenuLine {
  std::string_view prompt;
  std::string_view answers;
};
constexpr std::array<MenuLine, 4> kMenuLines{{
    {kMainPrompt, "1 file menu 2 edit menu 0 quit"},
    {kFilePrompt, "1 load a round 2 save it 0 back"},
    {kEditPrompt, "1 tile editor 2 item editor 0 back"},
    {kQuitPrompt, "0 end the program 1 main menu"},
}};

constexpr int kEditorHeadingY = 62;
constexpr int kQuestionsHeadingY = 326;
constexpr std::array<Line, 14> kFixedLines{{
    {kTitleY, "ROUNDEDIT HELP"},
    {kMenuHeadingY,
     "MENUS      on the top line: one digit, then Enter; or click or tap an answer"},
    {52, "File name  at most 20 characters, Enter takes it, Esc cancels"},
    {kEditorHeadingY,
     "EDITORS    a tap is a click; double click: place; a slot, the wheel: choose"},
    {72, "keypad 8 2 4 6  move the frame     left/right arrow   choose a slot"},
    {80, "keypad 0        place the slot     keypad .           delete"},
    {88, "Ctrl+Z          undo               Ctrl+Y             redo"},
    {96, "Enter           leave the editor   F1 or F12          this page"},
    {104, "Ctrl+K   set the mark; the region runs from it to the frame; Esc drops it"},
    {112, "Ctrl+C copy  Ctrl+X cut  Ctrl+V paste at the frame  Ctrl+F fill  Ctrl+R mirror"},
    {120, "mouse: click moves the frame, drag paints the slot, Shift+drag marks a region"},
    {130, "TILES      slot = code (slots 10 to 13 place nothing): name, what, rows"},
    {185, "ITEMS      slot = code, placed on rows 1 to 6: names, what it is, questions"},
    {kQuestionsHeadingY, "QUESTIONS  asked in the info panel: digits, then Enter; 300 is kept as 44"},
}};

constexpr int kTileRowsY = 139;
constexpr int kTileRowPitch = 9;
constexpr int kTilesPerColumn = 5;
constexpr std::array<int, 2> kTileColumnsX{kLeft, 320};
constexpr int kTileTextGap = 40;  // from the glyph's left edge
constexpr int kTileNameChars = 6;
constexpr int kTileEnglishChars = 20;

constexpr int kItemRowsY = 194;
constexpr int kItemRowPitch = 33;
constexpr int kItemsPerRow = 4;
constexpr int kItemColumnPitch = 156;
constexpr int kItemTextGap = 36;
constexpr int kItemTextChars = chars_between(kItemTextGap, kItemColumnPitch);  // 15

// The item editor's questions: a short name for the item table, then the
// labels the panel shows and what the answer means.
struct QuestionMeaning {
  rounds::Question question;
  std::string_view name;
  std::string_view meaning;
  std::string_view meaning_more;  // a second line, or empty
};
using enum rounds::Question;
constexpr std::array<QuestionMeaning, rounds::kQuestions> kQuestionMeanings{{
    {kMove, "move", "first move (itemmove; a bridge's backmove)", ""},
    {kSpeed, "speed", "speed: 0 to 99", ""},
    {kEnergy, "energy", "enuge: the energy, 0 to 999", ""},
    {kFireEnergy, "fire energy", "enuge: the fire's energy", ""},
    {kFireTime, "fire time", "amount: the fire's change time", ""},
    {kBoxAmount, "amount", "amount: how much the box gives", ""},
    {kBoxEffect, "effect", "enuge: 0/1 energy +/-, 2/3 time +/-,", "4/5 score +/-, 6/7 cross +/-"},
}};
static_assert(rounds::in_question_order(kQuestionMeanings));

constexpr int kQuestionLinesY = kQuestionsHeadingY + 10;
constexpr int kQuestionLabelX = kLeft + 12 * kCharWidth;
constexpr int kQuestionMeaningX = kQuestionLabelX + 23 * kCharWidth;
constexpr int kQuestionLabelChars = chars_between(kQuestionLabelX, kQuestionMeaningX) - 1;

constexpr int width_px(std::string_view text) { return static_cast<int>(text.size()) * kCharWidth; }

constexpr bool fits(int x, std::string_view text) { return x + width_px(text) <= kRight; }

constexpr bool page_texts_fit() {
  for (const Line& line : kFixedLines) {
    if (!fits(kLeft, line.text)) return false;
  }
  for (const MenuLine& line : kMenuLines) {
    if (kLeft + width_px(line.prompt) >= kMenuAnswersX) return false;
    if (!fits(kMenuAnswersX, line.answers)) return false;
  }
  for (const QuestionMeaning& q : kQuestionMeanings) {
    if (kLeft + width_px(q.name) >= kQuestionLabelX || !fits(kQuestionMeaningX, q.meaning) ||
        !fits(kQuestionMeaningX, q.meaning_more)) {
      return false;
    }
  }
  return kRight - width_px(kCloseHint) > kLeft + width_px(kFixedLines[0].text);
}
static_assert(page_texts_fit());
static_assert(kQuestionLinesY + 8 * kLineHeight <= kScreenHeight);
static_assert(kItemRowsY + 3 * kItemRowPitch + pictures::kItemHeight <= kQuestionsHeadingY);

// --- Drawing --------------------------------------------------------------

void text(int x, int y, std::string_view words) { platform::outtextxy(x, y, words); }

std::string padded(std::string_view words, int width) {
  std::string out(words);
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

std::string rows_text(rounds::RowRange rows) {
  if (rows.first > rows.last) return "none";
  return std::to_string(rows.first) + "-" + std::to_string(rows.last);
}

void draw_menus() {
  for (std::size_t i = 0; i < kMenuLines.size(); ++i) {
    const int y = kMenuLinesY + static_cast<int>(i) * kLineHeight;
    text(kLeft, y, kMenuLines[i].prompt);
    text(kMenuAnswersX, y, kMenuLines[i].answers);
  }
}

void draw_tiles() {
  for (int code = 0; code < rounds::kTileCodes; ++code) {
    const rounds::TileTerms& tile = rounds::tile_terms(code);
    const GlyphPlace at = TileGlyphPlace(code);
    pictures::PutFonts(at.x, at.y, pictures::kTileWidth, pictures::kTileHeight, code,
                       pictures::backimg);
    const std::string_view name = tile.name.empty() ? "(none)" : tile.name;
    // Appended piece by piece: gcc 12 warns falsely (-Wrestrict) on a chain
    // of + that starts with a temporary string.
    std::string line = std::to_string(code);
    for (const std::string& piece : {padded(name, kTileNameChars),
                                     padded(tile.english, kTileEnglishChars), rows_text(tile.rows)}) {
      line += ' ';
      line += piece;
    }
    text(at.x + kTileTextGap, at.y, line);
  }
}

const QuestionMeaning& meaning_of(rounds::Question q) {
  return kQuestionMeanings[static_cast<std::size_t>(q)];
}

// The short names of the item's questions, as lines of the item's text.
std::array<std::string, 2> question_lines(const rounds::ItemTerms& item) {
  std::array<std::string, 2> lines;
  if (item.questions().empty()) lines[0] = "asks nothing";
  std::size_t line = 0;
  for (const rounds::Question q : item.questions()) {
    const std::string_view name = meaning_of(q).name;
    if (!lines[line].empty() && lines[line].size() + 1 + name.size() > kItemTextChars) ++line;
    if (!lines[line].empty()) lines[line] += ' ';
    lines[line] += name;
  }
  return lines;
}

void draw_items() {
  for (int code = 0; code < rounds::kItemCodes; ++code) {
    const rounds::ItemTerms& item = rounds::item_terms(code);
    const GlyphPlace at = ItemGlyphPlace(code);
    pictures::PutFonts(at.x, at.y, pictures::kItemWidth, pictures::kItemHeight, code,
                       pictures::itemimg);
    std::string names = std::to_string(code);
    names += ' ';
    names += item.name;
    if (item.placing_name != item.name) {
      names += '/';
      names += item.placing_name;
    }
    const std::array<std::string, 2> asks = question_lines(item);
    const int x = at.x + kItemTextGap;
    text(x, at.y, names);
    text(x, at.y + kLineHeight, item.english);
    text(x, at.y + 2 * kLineHeight, asks[0]);
    text(x, at.y + 3 * kLineHeight, asks[1]);
  }
}

// The labels as the panel shows them: both on one line where they fit.
void draw_questions() {
  int y = kQuestionLinesY;
  for (const QuestionMeaning& q : kQuestionMeanings) {
    const editors::QuestionText& shown = editors::text_of(q.question);
    std::string label = shown.first.text;
    std::string label_more = shown.second.text ? shown.second.text : "";
    if (!label_more.empty() && label.size() + 1 + label_more.size() <= kQuestionLabelChars) {
      label += " " + label_more;
      label_more.clear();
    }
    text(kLeft, y, q.name);
    text(kQuestionLabelX, y, label);
    text(kQuestionMeaningX, y, q.meaning);
    y += kLineHeight;
    if (label_more.empty() && q.meaning_more.empty()) continue;
    text(kQuestionLabelX, y, label_more);
    text(kQuestionMeaningX, y, q.meaning_more);
    y += kLineHeight;
  }
}

void draw_page() {
  const std::size_t screen_block = platform::imagesize(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  std::vector<std::uint8_t> black(screen_block, 0);
  platform::write_block_header(black, kScreenWidth, kScreenHeight);
  platform::putimage(0, 0, black, platform::kCopyPut);
  for (const Line& line : kFixedLines) text(kLeft, line.y, line.text);
  text(kRight - width_px(kCloseHint), kTitleY, kCloseHint);
  draw_menus();
  draw_tiles();
  draw_items();
  draw_questions();
}

std::vector<std::uint8_t>& page_copy() {
  static std::vector<std::uint8_t> page;
  return page;
}

std::vector<std::uint8_t> screen_copy() {
  std::vector<std::uint8_t> block(platform::imagesize(0, 0, kScreenWidth - 1, kScreenHeight - 1));
  platform::getimage(0, 0, kScreenWidth - 1, kScreenHeight - 1, block);
  return block;
}

// Any key; an extended key's scan code belongs to it.
void await_any_key() {
  const platform::ReaderKeys reader_keys(platform::kAnyKey);
  if (platform::getch() == platform::keys::kExtendedPrefix) platform::getch();
}

}  // namespace

GlyphPlace TileGlyphPlace(int code) {
  return {kTileColumnsX[static_cast<std::size_t>(code / kTilesPerColumn)],
          kTileRowsY + (code % kTilesPerColumn) * kTileRowPitch};
}

GlyphPlace ItemGlyphPlace(int code) {
  return {kLeft + (code % kItemsPerRow) * kItemColumnPitch,
          kItemRowsY + (code / kItemsPerRow) * kItemRowPitch};
}

std::vector<std::uint8_t> OpenHelpPage() {
  std::vector<std::uint8_t> covered = screen_copy();
  std::vector<std::uint8_t>& page = page_copy();
  if (page.empty()) {
    draw_page();
    page = screen_copy();
  } else {
    platform::putimage(0, 0, page, platform::kCopyPut);
  }
  return covered;
}

void CloseHelpPage(const std::vector<std::uint8_t>& covered) {
  platform::putimage(0, 0, covered, platform::kCopyPut);
}

void ShowHelpPage() {
  const std::vector<std::uint8_t> covered = OpenHelpPage();
  await_any_key();
  CloseHelpPage(covered);
}

void ForgetHelpPage() {
  page_copy().clear();
  page_copy().shrink_to_fit();
}

}  // namespace shell
