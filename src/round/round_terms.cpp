/*
 * Answers questions about tile and item codes from constant tables in which an entry's position is
 * its code. The tile and item lookups check the range and fall back to a shared "nothing" entry,
 * so the helpers built on them accept any code. Items list the questions they ask, and each
 * question names the cell field it fills; item_uses joins the two tables to tell which fields
 * matter for an item.
 */
#include "round/round_terms.h"

#include <algorithm>
#include <initializer_list>

namespace rounds {
namespace {

// Ladders need a row above and below them for their pieces; a wall's four
// upper pieces need a row above.
constexpr RowRange kLadderRows{1, kRows - 2};
constexpr RowRange kWallRows{1, kRows - 1};

// Entries must stay in code order, since nothing in an entry repeats its code. Slot 6 keeps an
// English name but no kind, editor name or row.
constexpr std::array<TileTerms, kTileCodes> kTileTable{{
    {TileKind::kBlank, "BLANK", "no tile", kEveryRow},
    {TileKind::kRoad, "GILL", "road", kEveryRow},
    {TileKind::kRoad, "GILL", "road", kEveryRow},
    {TileKind::kRoad, "GILL", "road", kEveryRow},
    {TileKind::kRoad, "GILL", "road", kEveryRow},
    {TileKind::kLadder, "SADARI", "ladder", kLadderRows},
    {TileKind::kNone, "", "ladder's lower piece", kNoRow},
    {TileKind::kBridge, "DARI", "bridge", kEveryRow},
    {TileKind::kWall, "BYUCK", "wall", kWallRows},
    {TileKind::kRoad, "GILL", "road", kEveryRow},
}};
constexpr TileTerms kNoTile{TileKind::kNone, "", "", kNoRow};

// Unused slots of question_list are value-initialized and so read as kMove; only question_count
// tells them from real questions. A list longer than kMostQuestions would overrun the array, which
// stops the build because the table is a constant expression.
constexpr ItemTerms named_item(std::string_view name, std::string_view placing_name,
                               std::string_view english, std::initializer_list<Question> asked) {
  ItemTerms terms{name, placing_name, english, {}, static_cast<int>(asked.size())};
  std::copy(asked.begin(), asked.end(), terms.question_list.begin());
  return terms;
}

constexpr ItemTerms item(std::string_view name, std::string_view english,
                         std::initializer_list<Question> asked) {
  return named_item(name, name, english, asked);
}

using enum Question;
constexpr std::initializer_list<Question> kCreature{kMove, kSpeed, kEnergy};

constexpr std::array<ItemTerms, kItemCodes> kItemTable{{
    item("BLANK", "no item", {}),
    item("JUINGONG", "hero", {kMove}),
    // The only item whose two names differ.
    named_item("GWESIN", "KWESIN", "ghost", kCreature),
    item("MIRA", "mummy", kCreature),
    item("HAGOL", "skull", kCreature),
    item("DKBB", "hopping blob", kCreature),
    item("FLOWER", "flower", kCreature),
    item("GUBOOK", "turtle", {kMove, kSpeed}),
    item("BAKGE", "bat", kCreature),
    item("KANGSI", "hopping corpse", kCreature),
    item("BEM", "snake", kCreature),
    item("FIRE", "fire", {kFireEnergy, kFireTime}),
    item("CROSS", "cross", {}),
    item("BOX", "box", {kBoxAmount, kBoxEffect}),
}};
constexpr ItemTerms kNoItem{};

// Several questions share a field: kEnergy, kFireEnergy and kBoxEffect all fill enuge, kFireTime
// and kBoxAmount both fill amount.
constexpr std::array<QuestionTerms, kQuestions> kQuestionTable{{
    {kMove, &RoundCell::itemmove, 1},
    {kSpeed, &RoundCell::speed, 2},
    {kEnergy, &RoundCell::enuge, 3},
    {kFireEnergy, &RoundCell::enuge, 3},
    {kFireTime, &RoundCell::amount, 3},
    {kBoxAmount, &RoundCell::amount, 3},
    {kBoxEffect, &RoundCell::enuge, 1},  // the box's effect digit
}};
static_assert(in_question_order(kQuestionTable));

}  // namespace

const TileTerms& tile_terms(int code) {
  return code >= 0 && code < kTileCodes ? kTileTable[code] : kNoTile;
}

const ItemTerms& item_terms(int code) {
  return code >= 0 && code < kItemCodes ? kItemTable[code] : kNoItem;
}

// Indexes without a range check, so it relies on the order asserted for the table and on
// `question` being a named enumerator.
const QuestionTerms& question_terms(Question question) {
  return kQuestionTable[static_cast<std::size_t>(question)];
}

TileKind tile_kind(std::uint8_t back) { return tile_terms(back).kind; }

std::string_view tile_name(std::uint8_t back) { return tile_terms(back).name; }

// A ladder (5) fits rows 1 to 5 and a wall (8) rows 1 to 6. Codes outside the table get kNoRow,
// whose range 1..0 holds no row.
bool tile_placed_on_row(int code, int row) { return tile_terms(code).rows.holds(row); }

std::string_view item_name(std::uint8_t item) { return item_terms(item).name; }

// Compares fields, not questions: fire (11) asks kFireEnergy and kFireTime, so enuge and amount
// give true, speed and itemmove false.
bool item_uses(std::uint8_t item, CellField field) {
  const std::span<const Question> asked = item_terms(item).questions();
  return std::any_of(asked.begin(), asked.end(),
                     [field](Question q) { return question_terms(q).field == field; });
}

bool is_item_field(CellField field) {
  return std::find(kItemFields.begin(), kItemFields.end(), field) != kItemFields.end();
}

}  // namespace rounds
