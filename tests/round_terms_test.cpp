// The round's terms: lookups of codes outside the tables, and the user's guide's
// table of tiles and items, which must say what the terms say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "round/round_terms.h"

namespace {

using rounds::CellField;
using rounds::RoundCell;

TEST(RoundTerms, CodesOutsideTheTablesHaveNoNameKindOrField) {
  for (const int code : {6, 10, 13, 14, 200, 255}) {
    SCOPED_TRACE("tile code " + std::to_string(code));
    const auto back = static_cast<std::uint8_t>(code);
    EXPECT_EQ(rounds::tile_name(back), "");
    EXPECT_EQ(rounds::tile_kind(back), rounds::TileKind::kNone);
    for (int row = 0; row < rounds::kRows; ++row) EXPECT_FALSE(rounds::tile_placed_on_row(code, row));
  }
  for (const int code : {14, 15, 200, 255}) {
    SCOPED_TRACE("item code " + std::to_string(code));
    const auto item = static_cast<std::uint8_t>(code);
    EXPECT_EQ(rounds::item_name(item), "");
    EXPECT_TRUE(rounds::item_terms(code).questions().empty());
    for (const CellField field : rounds::kItemFields) EXPECT_FALSE(rounds::item_uses(item, field));
  }
  EXPECT_FALSE(rounds::tile_placed_on_row(-1, 1));
  EXPECT_EQ(rounds::item_terms(-1).name, "");
}

TEST(RoundTerms, OnlyTheItemFieldsAreItemFields) {
  for (const CellField field : {&RoundCell::back, &RoundCell::backmove, &RoundCell::item}) {
    EXPECT_FALSE(rounds::is_item_field(field));
  }
  for (const CellField field : rounds::kItemFields) EXPECT_TRUE(rounds::is_item_field(field));
}

std::string field_name(CellField field) {
  if (field == &RoundCell::enuge) return "`enuge`";
  if (field == &RoundCell::itemmove) return "`itemmove`";
  if (field == &RoundCell::speed) return "`speed`";
  return "`amount`";
}

std::string rows_text(const rounds::RowRange& rows) {
  if (rows.first > rows.last) return "none";
  return std::to_string(rows.first) + " to " + std::to_string(rows.last);
}

std::string tile_table() {
  std::string table = "| Tile code | Screen name | English name | Rows it is placed on |\n|---|---|---|---|\n";
  for (int code = 0; code < rounds::kTileCodes; ++code) {
    const rounds::TileTerms& tile = rounds::tile_terms(code);
    const std::string name = tile.name.empty() ? "(none)" : std::string(tile.name);
    table += "| " + std::to_string(code) + " | " + name + " | " + std::string(tile.english) + " | " +
             rows_text(tile.rows) + " |\n";
  }
  return table;
}

std::string item_table() {
  std::string table = "| Item code | Screen name | English name | Fields it asks for |\n|---|---|---|---|\n";
  for (int code = 0; code < rounds::kItemCodes; ++code) {
    const rounds::ItemTerms& item = rounds::item_terms(code);
    std::string name(item.name);
    if (item.placing_name != item.name) name += " (" + std::string(item.placing_name) + " while placed)";
    std::string fields;
    for (const rounds::Question q : item.questions()) {
      fields += (fields.empty() ? "" : ", ") + field_name(rounds::question_terms(q).field);
    }
    table += "| " + std::to_string(code) + " | " + name + " | " + std::string(item.english) + " | " +
             (fields.empty() ? "none" : fields) + " |\n";
  }
  return table;
}

TEST(RoundTerms, GuideTablesSayWhatTheTermsSay) {
  std::ifstream file(std::filesystem::path(ROUNDEDIT_SOURCE_DIR) / "docs" / "guide.md");
  ASSERT_TRUE(file) << "docs/guide.md";
  std::stringstream guide;
  guide << file.rdbuf();
  const std::string text = guide.str();
  EXPECT_NE(text.find(tile_table()), std::string::npos) << "the guide should hold:\n" << tile_table();
  EXPECT_NE(text.find(item_table()), std::string::npos) << "the guide should hold:\n" << item_table();
}

}  // namespace
