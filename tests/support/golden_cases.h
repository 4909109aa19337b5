// The golden screens' key scripts: each ends where its screen in
// tests/golden is shown. The golden test checks the Linux build's screens
// against them; the Windows build's are checked against the Linux build's.
#pragma once

#include <string>
#include <vector>

#include "support/harness.h"

namespace golden {

struct Screen {
  const char* name;
  std::string keys;  // the run stops waiting for the next key
};

inline std::string enter(const char* answer) { return std::string(answer) + e2e::kEnter; }

inline std::string arrows(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += e2e::right_arrow();
  return keys;
}

// A road, a ladder, a bridge (first move 1) and a wall on row 1; then the
// hero and a MIRA (1, 12, 300) above them, and a move up that wraps to row 6.
inline const std::string kRoundEdits =
    enter("2") + enter("1") + "2" + arrows(1) + "0" + "6" + arrows(4) + "0" + "6" + arrows(2) +
    "0" + enter("1") + "6" + arrows(1) + "0" + e2e::kEnter + enter("2") + "6" + arrows(1) + "0" +
    enter("1") + "6" + arrows(2) + "0" + enter("1") + enter("12") + enter("300") + "8";

inline const std::vector<Screen>& screens() {
  static const std::vector<Screen> all{
      Screen{"title_main_menu", ""},
      Screen{"help_page", e2e::extended(134)},
      Screen{"help_page_tiles_and_items", e2e::extended(134) + "2"},
      Screen{"background_editor_entry", enter("2") + enter("1")},
      Screen{"both_editors_at_work", kRoundEdits},
      Screen{"save_replace_question", kRoundEdits + e2e::kEnter + enter("0") + enter("1") + enter("2") +
                                          e2e::kEnter + enter("0") + enter("1") + enter("2") + e2e::kEnter},
  };
  return all;
}

}  // namespace golden
