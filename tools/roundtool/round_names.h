// The letters of the text map, the fields under their file-layout names and
// values with the editors' names for their codes (round/round_terms.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "round/round_file.h"
#include "round/round_terms.h"

namespace roundtool {

// One character per code for the text map: '.' for blank, the road glyph
// number for a road, a letter otherwise, '?' for codes with no name.
char tile_symbol(std::uint8_t back);
char item_symbol(std::uint8_t item);

using rounds::CellField;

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

// A field's value as text: codes of `back` and `item` carry their name,
// "5 (SADARI)"; other fields and unnamed codes are the bare number.
std::string value_text(CellField field, std::uint8_t value);

// Whether any of the seven fields is non-zero.
bool cell_is_empty(const rounds::RoundCell& cell);

}  // namespace roundtool
