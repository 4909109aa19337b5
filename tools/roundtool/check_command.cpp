// check: where a round file breaks the rules that a round made with the
// editors keeps, cell by cell.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "round_names.h"
#include "round_source.h"
#include "tool_error.h"

namespace roundtool {
namespace {

// One broken rule at one cell. Row and column count from 0, and the field is kept as a member
// pointer so that check_file can fetch both its name and its value for the message.
struct Finding {
  int row;
  int column;
  CellField field;
  std::string rule;
};

// The name table doubles as the list of valid codes: an empty name marks a code that is not
// stored.
bool tile_is_stored(std::uint8_t back) { return !rounds::tile_name(back).empty(); }
bool item_is_stored(std::uint8_t item) { return !rounds::item_name(item).empty(); }

std::string rows_rule(std::string_view what, const rounds::RowRange& rows) {
  return std::string(what) + " stands only in rows " + std::to_string(rows.first) + " to " +
         std::to_string(rows.last);
}

// The row rule is tried only for a known tile, so the back field gives at most one finding. The
// first-move rule stands apart: an unknown code with a nonzero backmove gives two findings. The
// terms are looked up before the code is tested, so tile_terms has to accept any byte.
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

// The subject of the "does not use it" message. A code without a name is given by its number, so
// that the sentence still reads.
std::string item_label(std::uint8_t item) {
  if (item == 0) return "a cell without an item";
  const std::string_view name = rounds::item_name(item);
  return name.empty() ? "the item code " + std::to_string(item) : "a " + std::string(name);
}

// Unlike the tile's, these tests do not exclude each other: an unknown item code is still held to
// the item rows and to the fields it may use, so one cell can give several findings.
void check_item(int r, int c, const rounds::RoundCell& cell, std::vector<Finding>& findings) {
  const CellField item = &rounds::RoundCell::item;
  if (!item_is_stored(cell.item)) {
    findings.push_back({r, c, item, "no item code the item editor stores (0 to 13)"});
  }
  if (cell.item != 0 && !rounds::kItemRows.holds(r)) {
    findings.push_back({r, c, item, rows_rule("an item", rounds::kItemRows)});
  }
  for (const FieldInfo& field : kFields) {
    // Zero counts as unset and passes for each item. A cell with item 0 is not exempt: a nonzero
    // item field left in it is tested like the others.
    if (!rounds::is_item_field(field.member) || cell.*field.member == 0) continue;
    if (!rounds::item_uses(cell.item, field.member)) {
      findings.push_back({r, c, field.member, item_label(cell.item) + " does not use it"});
    }
  }
}

// Goes row by row, the tile before the item in each cell, which fixes the order of the printed
// lines.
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

// A member pointer cannot index a table, so the name is found by comparing; a member that kFields
// lacks gives an empty name.
std::string_view field_name(CellField member) {
  for (const FieldInfo& field : kFields) {
    if (field.member == member) return field.name;
  }
  return "";
}

// Prints the findings of one file; returns how many.
std::size_t check_file(const std::string& path) {
  const LoadedRound round = read_round(path);
  const std::string name = shown(path);
  std::size_t count = 0;
  // A wrong length is one finding of its own and does not stop the check of the cells.
  if (round.length_bytes != rounds::kRoundFileBytes) {
    std::printf("%s: length %ju bytes, not 931\n", name.c_str(), static_cast<std::uintmax_t>(round.length_bytes));
    ++count;
  }
  for (const Finding& f : cell_findings(round.cells)) {
    const rounds::RoundCell& cell = round.cells[f.row][f.column];
    std::printf("%s: row %d, column %d, %s %s: %s\n", name.c_str(), f.row, f.column,
                std::string(field_name(f.field)).c_str(), value_text(f.field, cell.*f.field).c_str(),
                f.rule.c_str());
    ++count;
  }
  return count;
}

std::string counted(std::size_t count, const char* thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// "12 rounds, 3 findings": a person at a terminal sees that the check ran
// even when every round is clean. A script reading the findings gets none.
struct CheckCounts {
  std::size_t read = 0;
  std::size_t findings = 0;
  std::size_t skipped = 0;     // not of a round's length
  std::size_t unreadable = 0;  // each told on its own line
};

void print_summary(const CheckCounts& counts) {
  if (::isatty(STDOUT_FILENO) == 0) return;
  std::string line = counted(counts.read, "round") + ", " + counted(counts.findings, "finding");
  if (counts.skipped != 0) line += ", " + std::to_string(counts.skipped) + " skipped";
  if (counts.unreadable != 0) line += ", " + std::to_string(counts.unreadable) + " unreadable";
  std::printf("%s\n", line.c_str());
}

}  // namespace

int run_check(const std::vector<std::string>& rounds, bool any_size) {
  const std::vector<std::string> checked = rounds_to_read(rounds, any_size);
  CheckCounts counts;
  // The round is counted only once check_file has returned, so a file that throws while being read
  // adds to neither number.
  const int status = each_of(checked, [&](const std::string& path) {
    counts.findings += check_file(path);
    ++counts.read;
  });
  // Both numbers are differences. With 5 names, 1 left out for its length and 1 that fails to
  // read, checked holds 4 and read is 3: 1 skipped, 1 unreadable.
  counts.skipped = rounds.size() - checked.size();
  counts.unreadable = checked.size() - counts.read;
  print_summary(counts);
  // An error outranks findings: the findings status means that every round checked could be read.
  if (status != kExitOk) return status;
  return counts.findings == 0 ? kExitOk : kExitFindings;
}

}  // namespace roundtool
