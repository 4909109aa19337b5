#include "editors/item_editor.h"

#include <array>

#include "editors/editor_loop.h"
#include "editors/info_panel.h"
#include "editors/palette.h"
#include "editors/question_texts.h"
#include "pictures/pictures.h"
#include "platform/console/services.h"
#include "prompts/input_fields.h"
#include "round/grid.h"
#include "round/round_file.h"
#include "round/round_terms.h"
#include "round/round_view.h"

namespace editors {
namespace {

using rounds::RoundCell;

RoundCell& cell_under(Cursor c) {
  return rounds::rounddata[rounds::row_at_upper_block(c.y)][rounds::column_at(c.x)];
}

// Writes the question's labels and returns where its answer goes.
const QuestionText& write_labels(rounds::Question question) {
  const QuestionText& q = text_of(question);
  PanelText(q.first.x, q.first.y, q.first.text);
  if (q.second.text) PanelText(q.second.x, q.second.y, q.second.text);
  return q;
}

void show_cell(Cursor c) {
  const RoundCell& cell = cell_under(c);
  const rounds::ItemTerms& item = rounds::item_terms(cell.item);
  if (!PanelName(item.name)) return;
  for (const rounds::Question question : item.questions()) {
    const QuestionText& q = write_labels(question);
    PanelNumber(q.answer_x, q.answer_y, cell.*(rounds::question_terms(question).field));
  }
}

// A placement draws the item's glyph over the whole upper block (glyph 0
// for slot 0); a deletion paints the block black.
void draw_item_change(Cursor c, std::uint8_t item, bool erased) {
  if (!erased) {
    pictures::PutFonts(c.x, c.y, pictures::kItemWidth, pictures::kItemHeight, item,
                       pictures::itemimg);
    return;
  }
  const rounds::Block upper = rounds::block_of(c.x, c.y, rounds::kUpperBlockHeight);
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(upper.left, upper.top, upper.right, upper.bottom);
}

void clear_item_fields(RoundCell& cell) {
  cell.item = 0;
  for (const rounds::CellField field : rounds::kItemFields) cell.*field = 0;
}

// No slot is refused; the codes beyond the palette, which only a loaded
// round holds, are not placed.
bool accepts(const RoundCell& placed, int row) {
  return placed.item < rounds::kItemCodes && rounds::kItemRows.holds(row);
}

RoundCell as_placed(const RoundCell& cell) {
  RoundCell placed{};
  placed.item = cell.item;
  for (const rounds::Question question : rounds::item_terms(cell.item).questions()) {
    const rounds::CellField field = rounds::question_terms(question).field;
    placed.*field = cell.*field;
  }
  return placed;
}

// The fields the questions do not ask are 0.
RoundCell ask(int slot) {
  const rounds::ItemTerms& item = rounds::item_terms(slot);
  PanelName(item.placing_name);
  RoundCell placed{};
  placed.item = static_cast<std::uint8_t>(slot);
  for (const rounds::Question question : item.questions()) {
    const QuestionText& q = write_labels(question);
    const rounds::QuestionTerms& terms = rounds::question_terms(question);
    // Answers keep their low eight bits: 300 is stored as 44.
    placed.*(terms.field) =
        static_cast<std::uint8_t>(prompts::InputNumber(q.answer_x, q.answer_y, terms.digits));
  }
  return placed;
}

void erase(Cursor c) {
  draw_item_change(c, 0, true);
  clear_item_fields(cell_under(c));
  PanelName("BLANK");
}

void redraw_change(Cursor c, const CellChange& change) {
  draw_item_change(c, change.after.item, change.erased);
}

void draw_undone(Cursor, const CellChange& change) {
  rounds::DrawCellBlocks(change.row, change.column, {.upper = true});
}

void draw_as_view(const CellChange& change) { draw_undone({}, change); }

constexpr std::array<rounds::CellField, 5> kOwnFields{&RoundCell::item, &RoundCell::enuge,
                                                      &RoundCell::itemmove, &RoundCell::speed,
                                                      &RoundCell::amount};
static_assert(kOwnFields.size() == rounds::kItemFields.size() + 1);
EditHistory history(kOwnFields);

constexpr EditorKind kItemEditor{
    &pictures::itemimg,
    rounds::kItemCodes,
    pictures::kItemHeight,
    every_column(rounds::upper_block_y(rounds::kItemRows.first),
                 rounds::upper_block_y(rounds::kItemRows.last)),
    ItemBox,
    ItemBoxOutline,
    show_cell,
    kOwnFields,
    &RoundCell::item,
    accepts,
    ask,
    as_placed,
    erase,
    TitlePlace::kItemEditor,
    rounds::kUpperBlockHeight,
    &history,
    redraw_change,
    draw_undone,
    draw_as_view,
};

}  // namespace

void EditItem() { RunEditor(kItemEditor); }

}  // namespace editors
