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
// Six pixels between lines of text, and a blank line's worth between groups.
constexpr int kLinePitch = 14;
constexpr int kGroupGap = 12;

constexpr int chars_between(int left_x, int right_x) { return (right_x - left_x) / kCharWidth; }

// --- What the pages say ---------------------------------------------------

// Two pages: the keys (menus, editors, questions), then every tile and item.
constexpr int kPages = 2;
constexpr int kTitleY = 0;
constexpr std::array<std::string_view, kPages> kPageTitles{"ROUNDEDIT HELP 1/2: KEYS",
                                                           "ROUNDEDIT HELP 2/2: TILES AND ITEMS"};
constexpr std::string_view kCloseHint = "1, 2, Space: page; other keys close";

// Page 1.
constexpr int kMenuHeadingY = kTitleY + kLinePitch + kGroupGap;
constexpr std::string_view kMenuHeading =
    "MENUS      on the top line: one digit, then Enter; or click or tap an answer";
constexpr int kMenuLinesY = kMenuHeadingY + kLinePitch;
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
constexpr int kFileNameY = kMenuLinesY + static_cast<int>(kMenuLines.size()) * kLinePitch;
constexpr std::string_view kFileNameLine = "File name  at most 20 characters, Enter takes it, Esc cancels";

constexpr int kEditorHeadingY = kFileNameY + kLinePitch + kGroupGap;
constexpr std::array<std::string_view, 8> kEditorLines{
    "EDITORS    a tap is a click; double click: place; a slot, the wheel: choose",
    "keypad 8 2 4 6  move the frame     left/right arrow   choose a slot",
    "keypad 0        place the slot     keypad .           delete",
    "Ctrl+Z          undo               Ctrl+Y             redo",
    "Enter           leave the editor   F1 or F12          this page",
    "Ctrl+K   set the mark; the region runs from it to the frame; Esc drops it",
    "Ctrl+C copy  Ctrl+X cut  Ctrl+V paste at the frame  Ctrl+F fill  Ctrl+R mirror",
    "mouse: click moves the frame, drag paints the slot, Shift+drag marks a region",
};

constexpr int kQuestionsHeadingY =
    kEditorHeadingY + static_cast<int>(kEditorLines.size()) * kLinePitch + kGroupGap;
constexpr std::string_view kQuestionsHeading =
    "QUESTIONS  asked in the info panel: digits, then Enter; 300 is kept as 44";

// Page 2.
constexpr int kTilesHeadingY = kMenuHeadingY;
constexpr std::string_view kTilesHeading =
    "TILES      slot = code (slots 10 to 13 place nothing): name, what, rows";
constexpr int kTileRowsY = kTilesHeadingY + kLinePitch;
constexpr int kTileRowPitch = kLinePitch;
constexpr int kTilesPerColumn = 5;
constexpr std::array<int, 2> kTileColumnsX{kLeft, 320};
constexpr int kTileTextGap = 40;  // from the glyph's left edge
constexpr int kTileNameChars = 6;
constexpr int kTileEnglishChars = 20;

constexpr int kItemsHeadingY = kTileRowsY + kTilesPerColumn * kTileRowPitch + kGroupGap;
constexpr std::string_view kItemsHeading =
    "ITEMS      slot = code, placed on rows 1 to 6: names, what it is, questions";
constexpr int kItemRowsY = kItemsHeadingY + kLinePitch;
constexpr int kItemTextPitch = 10;  // the four lines beside a glyph
constexpr int kItemRowPitch = 4 * kItemTextPitch + kGroupGap;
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

constexpr int kQuestionLinesY = kQuestionsHeadingY + kLinePitch;
constexpr int kQuestionLabelX = kLeft + 12 * kCharWidth;
constexpr int kQuestionMeaningX = kQuestionLabelX + 23 * kCharWidth;
constexpr int kQuestionLabelChars = chars_between(kQuestionLabelX, kQuestionMeaningX) - 1;

constexpr int width_px(std::string_view text) { return static_cast<int>(text.size()) * kCharWidth; }

constexpr bool fits(int x, std::string_view text) { return x + width_px(text) <= kRight; }

constexpr bool page_texts_fit() {
  for (const std::string_view line : kEditorLines) {
    if (!fits(kLeft, line)) return false;
  }
  for (const std::string_view line :
       {kMenuHeading, kFileNameLine, kQuestionsHeading, kTilesHeading, kItemsHeading}) {
    if (!fits(kLeft, line)) return false;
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
  for (const std::string_view title : kPageTitles) {
    if (kRight - width_px(kCloseHint) <= kLeft + width_px(title)) return false;
  }
  return true;
}
static_assert(page_texts_fit());
// The questions take 8 lines (one of them has a second).
static_assert(kQuestionLinesY + 7 * kLinePitch + kLineHeight <= kScreenHeight);
static_assert(kItemRowsY + 3 * kItemRowPitch + pictures::kItemHeight <= kScreenHeight);
static_assert(kItemRowsY + 3 * kItemRowPitch + 4 * kItemTextPitch <= kScreenHeight);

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
  text(kLeft, kMenuHeadingY, kMenuHeading);
  for (std::size_t i = 0; i < kMenuLines.size(); ++i) {
    const int y = kMenuLinesY + static_cast<int>(i) * kLinePitch;
    text(kLeft, y, kMenuLines[i].prompt);
    text(kMenuAnswersX, y, kMenuLines[i].answers);
  }
  text(kLeft, kFileNameY, kFileNameLine);
}

void draw_editor_keys() {
  for (std::size_t i = 0; i < kEditorLines.size(); ++i) {
    text(kLeft, kEditorHeadingY + static_cast<int>(i) * kLinePitch, kEditorLines[i]);
  }
}

void draw_tiles() {
  text(kLeft, kTilesHeadingY, kTilesHeading);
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
  text(kLeft, kItemsHeadingY, kItemsHeading);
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
    text(x, at.y + kItemTextPitch, item.english);
    text(x, at.y + 2 * kItemTextPitch, asks[0]);
    text(x, at.y + 3 * kItemTextPitch, asks[1]);
  }
}

// The labels as the panel shows them: both on one line where they fit.
void draw_questions() {
  text(kLeft, kQuestionsHeadingY, kQuestionsHeading);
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
    y += kLinePitch;
    if (label_more.empty() && q.meaning_more.empty()) continue;
    text(kQuestionLabelX, y, label_more);
    text(kQuestionMeaningX, y, q.meaning_more);
    y += kLinePitch;
  }
}

void draw_page(int page) {
  const std::size_t screen_block = platform::imagesize(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  std::vector<std::uint8_t> black(screen_block, 0);
  platform::write_block_header(black, kScreenWidth, kScreenHeight);
  platform::putimage(0, 0, black, platform::kCopyPut);
  text(kLeft, kTitleY, kPageTitles[static_cast<std::size_t>(page)]);
  text(kRight - width_px(kCloseHint), kTitleY, kCloseHint);
  if (page == 0) {
    draw_menus();
    draw_editor_keys();
    draw_questions();
  } else {
    draw_tiles();
    draw_items();
  }
}

std::array<std::vector<std::uint8_t>, kPages>& page_copies() {
  static std::array<std::vector<std::uint8_t>, kPages> pages;
  return pages;
}

std::vector<std::uint8_t> screen_copy() {
  std::vector<std::uint8_t> block(platform::imagesize(0, 0, kScreenWidth - 1, kScreenHeight - 1));
  platform::getimage(0, 0, kScreenWidth - 1, kScreenHeight - 1, block);
  return block;
}

// Drawn at its first showing, copied onto the screen after.
void show_page(int page) {
  std::vector<std::uint8_t>& copy = page_copies()[static_cast<std::size_t>(page)];
  if (copy.empty()) {
    draw_page(page);
    copy = screen_copy();
  } else {
    platform::putimage(0, 0, copy, platform::kCopyPut);
  }
}

constexpr int kNoPage = -1;

// Any key; an extended key's scan code belongs to it. 1 and 2 choose a
// page and Space turns to the other; any other key closes the pages.
int await_page_key(int shown) {
  const platform::ReaderKeys reader_keys(platform::kAnyKey);
  const int key = platform::getch();
  if (key == platform::keys::kExtendedPrefix) {
    platform::getch();
    return kNoPage;
  }
  if (key == '1' || key == '2') return key - '1';
  if (key == ' ') return 1 - shown;
  return kNoPage;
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
  show_page(0);
  return covered;
}

void CloseHelpPage(const std::vector<std::uint8_t>& covered) {
  platform::putimage(0, 0, covered, platform::kCopyPut);
}

void ShowHelpPage() {
  const std::vector<std::uint8_t> covered = OpenHelpPage();
  for (int page = await_page_key(0); page != kNoPage; page = await_page_key(page)) show_page(page);
  CloseHelpPage(covered);
}

void ForgetHelpPage() {
  for (std::vector<std::uint8_t>& copy : page_copies()) {
    copy.clear();
    copy.shrink_to_fit();
  }
}

}  // namespace shell
