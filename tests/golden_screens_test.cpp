// Whole screens with the bundled artwork, as a user sees them, against the
// golden pictures in tests/golden (`make golden` rewrites them after an
// intended change of the artwork or the layout).
#include <gtest/gtest.h>

#include "support/golden_cases.h"
#include "support/harness.h"

namespace {

class GoldenScreen : public testing::TestWithParam<golden::Screen> {};

TEST_P(GoldenScreen, MatchesTheGoldenPicture) {
  e2e::WorkDir dir(e2e::WorkDir::Pictures::kBundled);
  const e2e::Run run = e2e::run_editor(dir, GetParam().keys);
  ASSERT_EQ(run.status, 3) << run.error_text;
  EXPECT_EQ(e2e::matches_golden(run.screen, GetParam().name), "");
}

INSTANTIATE_TEST_SUITE_P(Bundled, GoldenScreen, testing::ValuesIn(golden::screens()),
                         [](const testing::TestParamInfo<golden::Screen>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
