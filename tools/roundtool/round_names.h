// The editors' names for tile and item codes, the letters of the text map,
// and which fields each item uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "round/round_file.h"

namespace roundtool {

// "BLANK", "GILL", "SADARI", "DARI", "BYUCK"; empty for codes the
// background editor never stores (6, 10..255).
std::string_view tile_name(std::uint8_t back);
// The item editor's info-panel names, "BLANK" to "BOX"; empty for 14..255.
std::string_view item_name(std::uint8_t item);

// One character per code for the text map: '.' for blank, the road glyph
// number for a road, a letter otherwise, '?' for codes with no name.
char tile_symbol(std::uint8_t back);
char item_symbol(std::uint8_t item);

using CellField = std::uint8_t rounds::RoundCell::*;

struct FieldInfo {
  std::string_view name;
  CellField member;
};

// The seven fields in file order, under the names the file layout uses.
inline constexpr std::array<FieldInfo, 7> kFields{{
    {"back", &rounds::RoundCell::back},
    {"backmove", &rounds::RoundCell::backmove},
    {"enuge", &rounds::RoundCell::enuge},
    {"item", &rounds::RoundCell::item},
    {"itemmove", &rounds::RoundCell::itemmove},
    {"speed", &rounds::RoundCell::speed},
    {"amount", &rounds::RoundCell::amount},
}};

// The fields an item editor run asks for, by item code. Codes 0, 12 and
// 14..255 use none of them.
bool item_uses(std::uint8_t item, CellField field);
bool is_item_parameter(CellField field);

// A field's value as text: codes of `back` and `item` carry their name,
// "5 (SADARI)"; other fields and unnamed codes are the bare number.
std::string value_text(CellField field, std::uint8_t value);

// Whether any of the seven fields is non-zero.
bool cell_is_empty(const rounds::RoundCell& cell);

}  // namespace roundtool
