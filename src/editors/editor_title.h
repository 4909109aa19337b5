// The window's title: "roundedit", the round's file name with a mark while
// it holds unsaved changes, and where the user is; in the editors also the
// selected slot and the cell under the frame. Nothing of it is drawn on the
// 640 x 400 picture.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "prompts/input_fields.h"
#include "round/round_file.h"
#include "round/round_regions.h"

namespace editors {

// The menus first: a title names which of them waits, as it names the editor.
enum class TitlePlace { kMainMenu, kFileMenu, kEditMenu, kQuitQuestion, kBackgroundEditor, kItemEditor };

// Everything a title says, gathered cheaply before each key; the text is
// made only when one of them changed.
struct TitleFacts {
  TitlePlace place = TitlePlace::kMainMenu;
  std::array<char, prompts::kFileNameBytes> file{};
  bool unsaved = false;
  // In the editors only:
  int slot = 0;
  int row = 0;
  int column = 0;
  rounds::RoundCell cell{};
  std::optional<rounds::Region> region;  // while a mark is set

  bool operator==(const TitleFacts&) const = default;
};

// The file name and the mark as they now are, at a menu (no cell).
TitleFacts MenuFacts(TitlePlace menu);
TitleFacts EditorFacts(TitlePlace place, int slot, int row, int column,
                       std::optional<rounds::Region> region = std::nullopt);

// "roundedit - *round.1 - item editor - slot 3 MIRA (mummy) - row 1,
// column 4: GILL (road); MIRA (mummy) move 1, speed 12, energy 44"; while a
// mark is set, "region 3 × 4" (rows × columns) stands before the row.
std::string ComposeTitle(const TitleFacts& facts);

// Set the window title when its facts differ from the last ones shown; they
// are not even gathered where no title is seen (the headless mode).
void ShowMenuTitle(TitlePlace menu);
void ShowEditorTitle(TitlePlace place, int slot, int row, int column,
                     std::optional<rounds::Region> region = std::nullopt);
// The next ShowTitle sets the title whatever it was: a new run begins.
void ForgetTitle();

}  // namespace editors
