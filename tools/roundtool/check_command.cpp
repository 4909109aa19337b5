// check: where a round file breaks the rules that a round made with the
// editors keeps, cell by cell.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "round_names.h"
#include "round_source.h"
#include "tool_error.h"

namespace roundtool {
namespace {

struct Finding {
  int row;
  int column;
  CellField field;
  std::string rule;
};

bool tile_is_stored(std::uint8_t back) { return !rounds::tile_name(back).empty(); }
bool item_is_stored(std::uint8_t item) { return !rounds::item_name(item).empty(); }

std::string rows_rule(std::string_view what, const rounds::RowRange& rows) {
  return std::string(what) + " stands only in rows " + std::to_string(rows.first) + " to " +
         std::to_string(rows.last);
}

void check_tile(int r, int c, const rounds::RoundCell& cell, std::vector<Finding>& findings) {
  const CellField back = &rounds::RoundCell::back;
  const rounds::TileTerms& tile = rounds::tile_terms(cell.back);
  if (!tile_is_stored(cell.back)) {
    findings.push_back({r, c, back, "no tile code the background editor stores (0 to 5, 7 to 9)"});
  } else if (!tile.rows.holds(r)) {
    findings.push_back({r, c, back, rows_rule("a " + std::string(tile.english), tile.rows)});
  }
  if (cell.backmove != 0 && cell.back != rounds::kBridge) {
    findings.push_back({r, c, &rounds::RoundCell::backmove, "only a bridge (DARI) has a first move"});
  }
}

std::string item_label(std::uint8_t item) {
  if (item == 0) return "a cell without an item";
  const std::string_view name = rounds::item_name(item);
  return name.empty() ? "the item code " + std::to_string(item) : "a " + std::string(name);
}

void check_item(int r, int c, const rounds::RoundCell& cell, std::vector<Finding>& findings) {
  const CellField item = &rounds::RoundCell::item;
  if (!item_is_stored(cell.item)) {
    findings.push_back({r, c, item, "no item code the item editor stores (0 to 13)"});
  }
  if (cell.item != 0 && !rounds::kItemRows.holds(r)) {
    findings.push_back({r, c, item, rows_rule("an item", rounds::kItemRows)});
  }
  for (const FieldInfo& field : kFields) {
    if (!rounds::is_item_field(field.member) || cell.*field.member == 0) continue;
    if (!rounds::item_uses(cell.item, field.member)) {
      findings.push_back({r, c, field.member, item_label(cell.item) + " does not use it"});
    }
  }
}

std::vector<Finding> cell_findings(const rounds::RoundData& cells) {
  std::vector<Finding> findings;
  for (int r = 0; r < rounds::kRows; ++r) {
    for (int c = 0; c < rounds::kColumns; ++c) {
      check_tile(r, c, cells[r][c], findings);
      check_item(r, c, cells[r][c], findings);
    }
  }
  return findings;
}

std::string_view field_name(CellField member) {
  for (const FieldInfo& field : kFields) {
    if (field.member == member) return field.name;
  }
  return "";
}

// Prints the findings of one file; true when it has none.
bool check_file(const std::string& path) {
  const LoadedRound round = read_round(path);
  bool clean = true;
  if (round.length_bytes && *round.length_bytes != rounds::kRoundFileBytes) {
    std::printf("%s: length %ju bytes, not 931\n", path.c_str(), *round.length_bytes);
    clean = false;
  }
  for (const Finding& f : cell_findings(round.cells)) {
    const rounds::RoundCell& cell = round.cells[f.row][f.column];
    std::printf("%s: row %d, column %d, %s %s: %s\n", path.c_str(), f.row, f.column,
                std::string(field_name(f.field)).c_str(), value_text(f.field, cell.*f.field).c_str(),
                f.rule.c_str());
    clean = false;
  }
  return clean;
}

}  // namespace

int run_check(const std::vector<std::string>& rounds) {
  bool all_clean = true;
  bool read_error = false;
  for (const std::string& path : rounds) {
    try {
      all_clean = check_file(path) && all_clean;
    } catch (const ToolError& error) {
      std::fflush(stdout);
      report_error(error.what());
      read_error = true;
    }
  }
  if (read_error) return kExitError;
  return all_clean ? kExitOk : kExitFindings;
}

}  // namespace roundtool
