#include "round_names.h"

namespace roundtool {
namespace {

constexpr std::array<std::string_view, rounds::kItemCodes> kItemNames{
    "BLANK", "JUINGONG", "GWESIN", "MIRA",   "HAGOL", "DKBB",  "FLOWER",
    "GUBOOK", "BAKGE",   "KANGSI", "BEM",    "FIRE",  "CROSS", "BOX"};
// Initials where they are free, otherwise a letter of the name.
constexpr std::string_view kItemSymbols = ".JGMHDFUBKERCX";

constexpr std::uint8_t kJuingong = 1;
constexpr std::uint8_t kGubook = 7;
constexpr std::uint8_t kFire = 11;
constexpr std::uint8_t kBox = 13;

bool is_road(std::uint8_t back) { return (back >= 1 && back <= 4) || back == 9; }

// The creatures that the item editor asks for a first move, a speed and an
// energy: codes 2 to 10, except the GUBOOK, which has no energy.
bool is_creature(std::uint8_t item) { return item >= 2 && item <= 10; }

}  // namespace

std::string_view tile_name(std::uint8_t back) {
  if (back == rounds::kBlank) return "BLANK";
  if (is_road(back)) return "GILL";
  if (back == rounds::kLadder) return "SADARI";
  if (back == rounds::kBridge) return "DARI";
  if (back == rounds::kWall) return "BYUCK";
  return "";
}

std::string_view item_name(std::uint8_t item) {
  return item < kItemNames.size() ? kItemNames[item] : "";
}

char tile_symbol(std::uint8_t back) {
  if (back == rounds::kBlank) return '.';
  if (is_road(back)) return static_cast<char>('0' + back);
  if (back == rounds::kLadder) return 'S';
  if (back == rounds::kBridge) return 'D';
  if (back == rounds::kWall) return 'B';
  return '?';
}

char item_symbol(std::uint8_t item) {
  return item < kItemSymbols.size() ? kItemSymbols[item] : '?';
}

bool item_uses(std::uint8_t item, CellField field) {
  if (field == &rounds::RoundCell::itemmove) return item == kJuingong || is_creature(item);
  if (field == &rounds::RoundCell::speed) return is_creature(item);
  if (field == &rounds::RoundCell::enuge) {
    return (is_creature(item) && item != kGubook) || item == kFire || item == kBox;
  }
  if (field == &rounds::RoundCell::amount) return item == kFire || item == kBox;
  return false;
}

bool is_item_parameter(CellField field) {
  return field == &rounds::RoundCell::enuge || field == &rounds::RoundCell::itemmove ||
         field == &rounds::RoundCell::speed || field == &rounds::RoundCell::amount;
}

std::string value_text(CellField field, std::uint8_t value) {
  std::string text = std::to_string(value);
  std::string_view name;
  if (field == &rounds::RoundCell::back) name = tile_name(value);
  if (field == &rounds::RoundCell::item) name = item_name(value);
  if (!name.empty()) text += " (" + std::string(name) + ")";
  return text;
}

bool cell_is_empty(const rounds::RoundCell& cell) { return cell == rounds::RoundCell{}; }

}  // namespace roundtool
