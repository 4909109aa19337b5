#include "editors/item_editor.h"

#include <array>
#include <initializer_list>

#include "editors/editor_loop.h"
#include "editors/info_panel.h"
#include "editors/palette.h"
#include "pictures/pictures.h"
#include "platform/services.h"
#include "prompts/input_fields.h"
#include "round/grid.h"
#include "round/round_file.h"

namespace editors {
namespace {

using rounds::RoundCell;
using Field = std::uint8_t RoundCell::*;

struct Label {
  const char* text;
  int x;
  int y;
};

// One question: its labels, where the answer is typed and later shown, the
// most digits it takes and the field it fills.
struct Question {
  Label first;
  Label second;
  int answer_x;
  int answer_y;
  int digits;
  Field field;
};

constexpr Question kMove{{"First move?", 456, 380}, {"0.L 1.R ..", 456, 388}, 536, 388, 1,
                         &RoundCell::itemmove};
constexpr Question kSpeed{{"Speed:", 552, 372}, {}, 600, 372, 2, &RoundCell::speed};
constexpr Question kEnergy{{"Enuge:", 552, 380}, {}, 600, 380, 3, &RoundCell::enuge};
constexpr Question kFireEnergy{{"Enuge?", 456, 380}, {}, 512, 380, 3, &RoundCell::enuge};
constexpr Question kFireTime{{"Change fire time?", 456, 388}, {}, 600, 388, 3, &RoundCell::amount};
constexpr Question kBoxAmount{{"How?", 552, 372}, {}, 584, 372, 3, &RoundCell::amount};
constexpr Question kBoxEffect{{"+- 0.1.Enuge 2.3.Time", 456, 380},
                              {"4.5.Score 6.7.cross", 456, 388},
                              616, 388, 1, &RoundCell::enuge};

struct ItemKind {
  const char* name;          // in the cell display
  const char* placing_name;  // while it is being placed
  std::array<const Question*, 3> questions;
};

constexpr std::array<ItemKind, rounds::kItemCodes> kItems{{
    {"BLANK", "BLANK", {}},
    {"JUINGONG", "JUINGONG", {&kMove}},
    {"GWESIN", "KWESIN", {&kMove, &kSpeed, &kEnergy}},
    {"MIRA", "MIRA", {&kMove, &kSpeed, &kEnergy}},
    {"HAGOL", "HAGOL", {&kMove, &kSpeed, &kEnergy}},
    {"DKBB", "DKBB", {&kMove, &kSpeed, &kEnergy}},
    {"FLOWER", "FLOWER", {&kMove, &kSpeed, &kEnergy}},
    {"GUBOOK", "GUBOOK", {&kMove, &kSpeed}},
    {"BAKGE", "BAKGE", {&kMove, &kSpeed, &kEnergy}},
    {"KANGSI", "KANGSI", {&kMove, &kSpeed, &kEnergy}},
    {"BEM", "BEM", {&kMove, &kSpeed, &kEnergy}},
    {"FIRE", "FIRE", {&kFireEnergy, &kFireTime}},
    {"CROSS", "CROSS", {}},
    {"BOX", "BOX", {&kBoxAmount, &kBoxEffect}},
}};

RoundCell& cell_under(Cursor c) {
  return rounds::rounddata[rounds::row_at_upper_block(c.y)][rounds::column_at(c.x)];
}

void write_labels(const Question& q) {
  PanelText(q.first.x, q.first.y, q.first.text);
  if (q.second.text) PanelText(q.second.x, q.second.y, q.second.text);
}

void show_cell(Cursor c) {
  ErasePanel();
  const RoundCell& cell = cell_under(c);
  if (cell.item >= rounds::kItemCodes) return;
  const ItemKind& kind = kItems[cell.item];
  PanelText(kPanelLeft, kPanelLine1, kind.name);
  for (const Question* q : kind.questions) {
    if (!q) break;
    write_labels(*q);
    PanelNumber(q->answer_x, q->answer_y, cell.*(q->field));
  }
}

void clear_item_fields(RoundCell& cell) {
  cell.enuge = 0;
  cell.item = 0;
  cell.itemmove = 0;
  cell.speed = 0;
  cell.amount = 0;
}

void place(Cursor c, int slot) {
  const ItemKind& kind = kItems[slot];
  ErasePanel();
  PanelText(kPanelLeft, kPanelLine1, kind.placing_name);
  RoundCell answers{};
  for (const Question* q : kind.questions) {
    if (!q) break;
    write_labels(*q);
    // Answers keep their low eight bits: 300 is stored as 44.
    answers.*(q->field) = static_cast<std::uint8_t>(prompts::InputNumber(q->answer_x, q->answer_y, q->digits));
  }
  RoundCell& cell = cell_under(c);
  clear_item_fields(cell);
  cell.item = static_cast<std::uint8_t>(slot);
  for (const Question* q : kind.questions) {
    if (q) cell.*(q->field) = answers.*(q->field);
  }
  pictures::PutFonts(c.x, c.y, pictures::kItemWidth, pictures::kItemHeight, slot, pictures::itemimg);
}

void erase(Cursor c) {
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(c.x, c.y, c.x + 31, c.y + 31);
  clear_item_fields(cell_under(c));
  ErasePanel();
  PanelText(kPanelLeft, kPanelLine1, "BLANK");
}

std::span<const std::uint8_t> palette_table() { return pictures::itemimg; }

constexpr EditorKind kItemEditor{
    palette_table,
    rounds::kItemCodes,
    pictures::kItemHeight,
    {16, 42, 592, 322},
    ItemBox,
    show_cell,
    place,
    erase,
};

}  // namespace

void EditItem() { RunEditor(kItemEditor); }

}  // namespace editors
