// What the codes of a round mean: each tile code and item code with the
// names the editors write for it, a plain English name, where the editors
// place it and which item fields it asks for.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "round/round_file.h"

namespace rounds {

// Codes 0..9 have a glyph in back.fnt and a slot in the background palette;
// 10..255 are no tile.
inline constexpr int kTileCodes = 10;
// Codes 0 (BLANK) to 13 (BOX) have a slot in the item palette; 14..255 are
// no item.
inline constexpr int kItemCodes = 14;

inline constexpr std::uint8_t kBlank = 0;
inline constexpr std::uint8_t kLadder = 5;       // SADARI
inline constexpr std::uint8_t kLadderLower = 6;  // the ladder's lower piece, no tile
inline constexpr std::uint8_t kBridge = 7;       // DARI
inline constexpr std::uint8_t kWall = 8;         // BYUCK
inline constexpr std::uint8_t kWallFoot = 1;     // the road glyph on a wall's tile line

enum class TileKind { kNone, kBlank, kRoad, kLadder, kBridge, kWall };

// The rows first..last in which an editor places a thing; none when
// first > last.
struct RowRange {
  int first;
  int last;
  constexpr bool holds(int row) const { return row >= first && row <= last; }
};
inline constexpr RowRange kEveryRow{0, kRows - 1};
inline constexpr RowRange kNoRow{1, 0};

struct TileTerms {
  TileKind kind;
  std::string_view name;     // what the background editor writes; empty for no tile
  std::string_view english;  // a plain name for the reader
  RowRange rows;             // where the background editor places it
};

// A bridge's first move is one digit; the background editor asks nothing
// else.
inline constexpr int kBridgeMoveDigits = 1;

// The item editor's questions. Which ones an item asks, in order, is part of
// its terms; what each one writes on the screen belongs to the item editor.
enum class Question { kMove, kSpeed, kEnergy, kFireEnergy, kFireTime, kBoxAmount, kBoxEffect };

inline constexpr int kQuestions = 7;

// Whether a table with one entry per question, each naming its `question`,
// is in the order of the enumeration, so that it can be indexed by it.
template <typename Entry>
constexpr bool in_question_order(const std::array<Entry, kQuestions>& table) {
  for (int i = 0; i < kQuestions; ++i) {
    if (table[static_cast<std::size_t>(i)].question != static_cast<Question>(i)) return false;
  }
  return true;
}

using CellField = std::uint8_t RoundCell::*;

struct QuestionTerms {
  Question question;
  CellField field;  // the field the answer is stored in, as its low eight bits
  int digits;       // the most digits the answer takes
};

inline constexpr int kMostQuestions = 3;

struct ItemTerms {
  std::string_view name;          // in the item editor's cell display
  std::string_view placing_name;  // while it is being placed
  std::string_view english;
  std::array<Question, kMostQuestions> question_list;
  int question_count;

  constexpr std::span<const Question> questions() const {
    return {question_list.data(), static_cast<std::size_t>(question_count)};
  }
};

// The item editor's cursor never reaches row 0, so every item stands here.
inline constexpr RowRange kItemRows{1, kRows - 1};

// The four fields the item editor owns; the background editor owns `back`
// and `backmove`.
inline constexpr std::array<CellField, 4> kItemFields{&RoundCell::enuge, &RoundCell::itemmove,
                                                      &RoundCell::speed, &RoundCell::amount};

// The terms of tile code 0..9 and of item code 0..13; any other code gets
// those of no tile or no item: no kind, no names, no rows, no questions.
const TileTerms& tile_terms(int code);
const ItemTerms& item_terms(int code);
const QuestionTerms& question_terms(Question question);

TileKind tile_kind(std::uint8_t back);
// "BLANK", "GILL", "SADARI", "DARI", "BYUCK"; empty for 6 and 10..255.
std::string_view tile_name(std::uint8_t back);
// Whether the background editor's slot `code` places a tile on `row`:
// never for slot 6 and the white slots 10..13.
bool tile_placed_on_row(int code, int row);

// The cell display's names, "BLANK" to "BOX"; empty for 14..255.
std::string_view item_name(std::uint8_t item);
// Whether an item editor run stores an answer in `field` for the item: the
// other item fields of the cell are 0. None for 0, 12 and 14..255.
bool item_uses(std::uint8_t item, CellField field);
bool is_item_field(CellField field);

}  // namespace rounds
