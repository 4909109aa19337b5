// The menu shell end to end: start-up, the four menu states, the exits.
#include <gtest/gtest.h>

#include "support/harness.h"

namespace {

using e2e::kEnter;

TEST(Shell, ConfirmedQuitEndsCleanly) {
  e2e::WorkDir dir;
  const e2e::Run run = e2e::run_editor(dir, e2e::quit_keys());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.log, (std::vector<std::string>{"initgraph", "numlock on", "numlock off", "closegraph"}));
  EXPECT_EQ(e2e::region_is(run.screen, 0, 0, 639, 399, 0), "");
}

}  // namespace
