/*
 * Turns cell codes into single map characters and labelled numbers. A code without a letter still
 * gives one character, '?', so the map's columns stay aligned.
 */
#include "round_names.h"

namespace roundtool {
namespace {

// Initials where they are free, otherwise a letter of the name.
constexpr std::string_view kItemSymbols = ".JGMHDFUBKERCX";
// The code is the index, so 1 gives 'J'; a new item code without a letter stops the build.
static_assert(kItemSymbols.size() == rounds::kItemCodes);

}  // namespace

char tile_symbol(std::uint8_t back) {
  switch (rounds::tile_kind(back)) {
    case rounds::TileKind::kBlank: return '.';
    case rounds::TileKind::kRoad: return static_cast<char>('0' + back);
    case rounds::TileKind::kLadder: return 'S';
    case rounds::TileKind::kBridge: return 'D';
    case rounds::TileKind::kWall: return 'B';
    case rounds::TileKind::kNone: break;
  }
  return '?';
}

char item_symbol(std::uint8_t item) {
  return item < kItemSymbols.size() ? kItemSymbols[item] : '?';
}

std::string value_text(CellField field, std::uint8_t value) {
  std::string text = std::to_string(value);
  std::string_view name;
  if (field == &rounds::RoundCell::back) name = rounds::tile_name(value);
  if (field == &rounds::RoundCell::item) name = rounds::item_name(value);
  if (!name.empty()) text += " (" + std::string(name) + ")";
  return text;
}

// True when the cell equals a value-initialised one; print_cells leaves such cells out.
bool cell_is_empty(const rounds::RoundCell& cell) { return cell == rounds::RoundCell{}; }

}  // namespace roundtool
