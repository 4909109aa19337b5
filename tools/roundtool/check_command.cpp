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

constexpr int kFirstLadderRow = 1;
constexpr int kLastLadderRow = 5;
// The item editor's cursor never reaches row 0, and the background editor
// puts no wall there.
constexpr int kFirstWallRow = 1;
constexpr int kFirstItemRow = 1;

struct Finding {
  int row;
  int column;
  CellField field;
  std::string rule;
};

bool tile_is_stored(std::uint8_t back) { return !tile_name(back).empty(); }
bool item_is_stored(std::uint8_t item) { return !item_name(item).empty(); }

void check_tile(int r, int c, const rounds::RoundCell& cell, std::vector<Finding>& findings) {
  const CellField back = &rounds::RoundCell::back;
  if (!tile_is_stored(cell.back)) {
    findings.push_back({r, c, back, "no tile code the background editor stores (0 to 5, 7 to 9)"});
  }
  if (cell.back == rounds::kLadder && (r < kFirstLadderRow || r > kLastLadderRow)) {
    findings.push_back({r, c, back, "a ladder stands only in rows 1 to 5"});
  }
  if (cell.back == rounds::kWall && r < kFirstWallRow) {
    findings.push_back({r, c, back, "a wall stands only in rows 1 to 6"});
  }
  if (cell.backmove != 0 && cell.back != rounds::kBridge) {
    findings.push_back({r, c, &rounds::RoundCell::backmove, "only a bridge (DARI) has a first move"});
  }
}

std::string item_label(std::uint8_t item) {
  if (item == 0) return "a cell without an item";
  const std::string_view name = item_name(item);
  return name.empty() ? "the item code " + std::to_string(item) : "a " + std::string(name);
}

void check_item(int r, int c, const rounds::RoundCell& cell, std::vector<Finding>& findings) {
  const CellField item = &rounds::RoundCell::item;
  if (!item_is_stored(cell.item)) {
    findings.push_back({r, c, item, "no item code the item editor stores (0 to 13)"});
  }
  if (cell.item != 0 && r < kFirstItemRow) {
    findings.push_back({r, c, item, "an item stands only in rows 1 to 6"});
  }
  for (const FieldInfo& field : kFields) {
    if (!is_item_parameter(field.member) || cell.*field.member == 0) continue;
    if (!item_uses(cell.item, field.member)) {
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
