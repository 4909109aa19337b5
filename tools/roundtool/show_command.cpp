// show: the round as text, a map of letters with a legend, or the list of
// its non-empty cells.
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "commands.h"
#include "round_names.h"
#include "round_source.h"
#include "tool_error.h"

namespace roundtool {
namespace {

// Prints each requested round to standard output, either as a lettered map or as a table with one
// line per non-empty cell. run_show loads the rounds one at a time and hands each to print_round,
// which writes a heading with the file's length and then picks the form. The map and its legend
// take their letters from the same symbol functions, so they agree.
constexpr const char* kIndent = "       ";  // as wide as "0 item "

// A file of exactly kRoundFileBytes gets no remark. The 931 is spelled out in the text, so it has
// to change together with that constant.
std::string length_note(const LoadedRound& round) {
  const std::uint64_t length = round.length_bytes;
  std::string note = ": " + std::to_string(length) + " bytes";
  if (length < rounds::kRoundFileBytes) note += ", short: the cells it does not reach are empty";
  if (length > rounds::kRoundFileBytes) note += ", long: the bytes after the 931st are not read";
  return note;
}

// Column 12 becomes a 1 above a 2, and columns below 10 get a blank in the upper line. One tens
// digit is enough only while there are fewer than 100 columns.
void print_column_numbers() {
  std::string tens;
  std::string units;
  for (int c = 0; c < rounds::kColumns; ++c) {
    tens += c < 10 ? ' ' : static_cast<char>('0' + c / 10);
    units += static_cast<char>('0' + c % 10);
  }
  std::printf("%s%s\n%s%s\n", kIndent, tens.c_str(), kIndent, units.c_str());
}

// Items stand in the upper block above a cell's tile line, so each row is
// an item line over a tile line, as on the screen.
void print_map(const rounds::RoundData& cells) {
  print_column_numbers();
  for (int r = 0; r < rounds::kRows; ++r) {
    std::string items;
    std::string tiles;
    for (const rounds::RoundCell& cell : cells[r]) {
      items += item_symbol(cell.item);
      tiles += tile_symbol(cell.back);
    }
    // Both prefixes are seven characters wide, like kIndent, as long as the row number has one
    // digit. Otherwise the letters would slip from under their column numbers.
    std::printf("%d item %s\n  tile %s\n", r, items.c_str(), tiles.c_str());
  }
}

// The game's name with the English one after it, as the title bar writes them.
template <typename Terms>
std::string both_names(const Terms& terms, const char* unnamed) {
  if (terms.name.empty()) return unnamed;
  return std::string(terms.name) + " (" + std::string(terms.english) + ")";
}

// Codes that share a symbol give one entry. The set is walked in ascending order, so the lowest of
// those codes supplies the name.
template <typename TermsOf, typename SymbolOf>
std::string legend_of(const std::set<std::uint8_t>& codes, TermsOf terms_of, SymbolOf symbol_of,
                      const char* unnamed) {
  std::string legend;
  std::set<char> written;
  for (const std::uint8_t code : codes) {
    const char symbol = symbol_of(code);
    if (!written.insert(symbol).second) continue;
    legend += "  " + std::string(1, symbol) + " " + both_names(terms_of(code), unnamed);
  }
  return legend;
}

// Only codes that occur in this round are collected, so the legend explains no letter that the map
// lacks.
void print_legend(const rounds::RoundData& cells) {
  std::set<std::uint8_t> tiles;
  std::set<std::uint8_t> items;
  for (const auto& row : cells) {
    for (const rounds::RoundCell& cell : row) {
      tiles.insert(cell.back);
      items.insert(cell.item);
    }
  }
  std::printf("\ntiles:%s\n", legend_of(tiles, rounds::tile_terms, tile_symbol, "no tile (code 6 or 10..255)").c_str());
  std::printf("items:%s\n", legend_of(items, rounds::item_terms, item_symbol, "no item (code 14..255)").c_str());
}

// The header and the rows repeat the same column widths, so change them in both formats. A round
// with no filled cell prints the header alone.
void print_cells(const rounds::RoundData& cells) {
  std::printf("%-4s%-4s%-12s%-9s%-6s%-14s%-9s%-6s%s\n", "row", "col", "back", "backmove", "enuge",
              "item", "itemmove", "speed", "amount");
  for (int r = 0; r < rounds::kRows; ++r) {
    for (int c = 0; c < rounds::kColumns; ++c) {
      const rounds::RoundCell& cell = cells[r][c];
      if (cell_is_empty(cell)) continue;
      std::printf("%-4d%-4d%-12s%-9d%-6d%-14s%-9d%-6d%d\n", r, c,
                  value_text(&rounds::RoundCell::back, cell.back).c_str(), cell.backmove, cell.enuge,
                  value_text(&rounds::RoundCell::item, cell.item).c_str(), cell.itemmove, cell.speed,
                  cell.amount);
    }
  }
}

}  // namespace

namespace {

void print_round(const std::string& path, const LoadedRound& round, bool cells) {
  std::printf("%s%s\n\n", shown(path).c_str(), length_note(round).c_str());
  if (cells) {
    print_cells(round.cells);
  } else {
    print_map(round.cells);
    print_legend(round.cells);
  }
}

}  // namespace

// The flag lives outside the lambda so that it lasts from one round to the next. It is cleared
// only after read_round succeeds, so a round that throws there prints no separator.
int run_show(const std::vector<std::string>& rounds, bool cells, bool any_size) {
  bool first = true;
  return each_of(rounds_to_read(rounds, any_size), [&](const std::string& path) {
    const LoadedRound round = read_round(path);
    // A blank line between two rounds shown.
    if (!std::exchange(first, false)) std::printf("\n");
    print_round(path, round, cells);
  });
}

}  // namespace roundtool
