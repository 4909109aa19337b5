// Whole screens with the bundled artwork, as a user sees them, against the
// golden pictures in tests/golden (`make golden` rewrites them after an
// intended change of the artwork or the layout).
#include <gtest/gtest.h>

#include "support/harness.h"

namespace {

struct Screen {
  const char* name;
  std::string keys;  // the run stops waiting for the next key
};

std::string enter(const char* answer) { return std::string(answer) + e2e::kEnter; }

std::string arrows(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += e2e::right_arrow();
  return keys;
}

// A road, a ladder, a bridge (first move 1) and a wall on row 1; then the
// hero and a MIRA (1, 12, 300) above them, and a move up that wraps to row 6.
const std::string kRoundEdits =
    enter("2") + enter("1") + "2" + arrows(1) + "0" + "6" + arrows(4) + "0" + "6" + arrows(2) +
    "0" + enter("1") + "6" + arrows(1) + "0" + e2e::kEnter + enter("2") + "6" + arrows(1) + "0" +
    enter("1") + "6" + arrows(2) + "0" + enter("1") + enter("12") + enter("300") + "8";

class GoldenScreen : public testing::TestWithParam<Screen> {};

TEST_P(GoldenScreen, MatchesTheGoldenPicture) {
  e2e::WorkDir dir(e2e::WorkDir::Pictures::kBundled);
  const e2e::Run run = e2e::run_editor(dir, GetParam().keys);
  ASSERT_EQ(run.status, 3) << run.error_text;
  EXPECT_EQ(e2e::matches_golden(run.screen, GetParam().name), "");
}

INSTANTIATE_TEST_SUITE_P(
    Bundled, GoldenScreen,
    testing::Values(Screen{"title_main_menu", ""},
                    Screen{"help_page", e2e::extended(134)},
                    Screen{"help_page_tiles_and_items", e2e::extended(134) + "2"},
                    Screen{"background_editor_entry", enter("2") + enter("1")},
                    Screen{"both_editors_at_work", kRoundEdits},
                    Screen{"save_replace_question",
                           kRoundEdits + e2e::kEnter + enter("0") + enter("1") + enter("2") + e2e::kEnter +
                               enter("0") + enter("1") + enter("2") + e2e::kEnter}),
    [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
