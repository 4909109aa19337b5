#include "editors/editor_title.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/console/services.h"
#include "round/round_changes.h"
#include "round/round_terms.h"
#include "round/save_load.h"

namespace editors {
namespace {

using rounds::Question;

struct QuestionWord {
  Question question;
  std::string_view word;
};

// What each question's answer is, in a word for the title.
constexpr std::array<QuestionWord, rounds::kQuestions> kQuestionWords{{
    {Question::kMove, "move"},
    {Question::kSpeed, "speed"},
    {Question::kEnergy, "energy"},
    {Question::kFireEnergy, "energy"},
    {Question::kFireTime, "fire time"},
    {Question::kBoxAmount, "amount"},
    {Question::kBoxEffect, "effect"},
}};
static_assert(rounds::in_question_order(kQuestionWords));

constexpr std::array<std::string_view, 6> kPlaceNames{"main menu",     "file menu",         "edit menu",
                                                      "quit question", "background editor", "item editor"};

bool is_menu(TitlePlace place) { return place < TitlePlace::kBackgroundEditor; }

std::string named(std::string_view name, std::string_view english) {
  return std::string(name) + " (" + std::string(english) + ")";
}

std::string tile_text(const rounds::RoundCell& cell) {
  const rounds::TileTerms& tile = rounds::tile_terms(cell.back);
  if (tile.name.empty()) return "tile " + std::to_string(cell.back);
  std::string text = named(tile.name, tile.english);
  if (tile.kind == rounds::TileKind::kBridge) text += " move " + std::to_string(cell.backmove);
  return text;
}

std::string item_text(const rounds::RoundCell& cell) {
  const rounds::ItemTerms& item = rounds::item_terms(cell.item);
  if (item.name.empty()) return "item " + std::to_string(cell.item);
  std::string text = named(item.name, item.english);
  const char* separator = " ";
  for (const Question question : item.questions()) {
    const auto value = cell.*(rounds::question_terms(question).field);
    text += separator + std::string(kQuestionWords[static_cast<std::size_t>(question)].word) +
            " " + std::to_string(value);
    separator = ", ";
  }
  return text;
}

// What a slot places, as the palette of its editor means it.
std::string slot_text(TitlePlace place, int slot) {
  std::string text = "slot " + std::to_string(slot) + " ";
  if (place == TitlePlace::kItemEditor) {
    const rounds::ItemTerms& item = rounds::item_terms(slot);
    return text + named(item.name, item.english);
  }
  const rounds::TileTerms& tile = rounds::tile_terms(slot);
  return text + (tile.name.empty() ? std::string("(places nothing)") : named(tile.name, tile.english));
}

std::optional<TitleFacts> last_shown;

void show_title(const TitleFacts& facts) {
  if (last_shown == facts) return;
  last_shown = facts;
  platform::set_window_title(ComposeTitle(facts));
}

}  // namespace

TitleFacts MenuFacts(TitlePlace menu) {
  TitleFacts facts;
  facts.place = menu;
  facts.file = rounds::filename;
  facts.unsaved = rounds::HasUnsavedChanges();
  return facts;
}

TitleFacts EditorFacts(TitlePlace place, int slot, int row, int column,
                       std::optional<rounds::Region> region) {
  TitleFacts facts = MenuFacts(place);
  facts.region = region;
  facts.slot = slot;
  facts.row = row;
  facts.column = column;
  facts.cell = rounds::rounddata[row][column];
  return facts;
}

std::string ComposeTitle(const TitleFacts& facts) {
  const auto end = std::find(facts.file.begin(), facts.file.end(), '\0');
  const std::string_view file(facts.file.data(), static_cast<std::size_t>(end - facts.file.begin()));
  std::string title = "roundedit - " + std::string(facts.unsaved ? "*" : "") + std::string(file) +
                      " - " + std::string(kPlaceNames[static_cast<std::size_t>(facts.place)]);
  if (is_menu(facts.place)) return title;
  title += " - " + slot_text(facts.place, facts.slot);
  if (facts.region) {
    title += " - region " + std::to_string(facts.region->rows()) + " \u00d7 " +
             std::to_string(facts.region->columns());
  }
  return title + " - row " +
         std::to_string(facts.row) + ", column " + std::to_string(facts.column) + ": " +
         tile_text(facts.cell) + "; " + item_text(facts.cell);
}

void ShowMenuTitle(TitlePlace menu) {
  if (platform::shows_window_title()) show_title(MenuFacts(menu));
}

void ShowEditorTitle(TitlePlace place, int slot, int row, int column,
                     std::optional<rounds::Region> region) {
  if (platform::shows_window_title()) show_title(EditorFacts(place, slot, row, column, region));
}

void ForgetTitle() { last_shown.reset(); }

}  // namespace editors
