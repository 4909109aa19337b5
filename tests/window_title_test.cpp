// The window title operation: handed to the backend as given, and in the
// headless mode neither a log line nor a pixel of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"
#include "support/harness.h"

namespace {

// Besides a plain title these cover an empty one, 300 characters, bytes outside ASCII with control
// codes and 0xFF, and an embedded NUL. The explicit length 3 keeps the "b" after that NUL, where a
// bare literal would stop at "a".
const std::vector<std::string> kTitles = {
    "roundedit", "", "round.1 *", std::string(300, 'x'), "r\xC3\xB6und \x01\x7F\xFF", {"a\0b", 3},
};

class TitleWatch final : public platform::HeadlessBackend {
 public:
  // Keeps a reference to the caller's vector, so the record outlives the backend, whose ownership
  // passes to install. The vector must stay alive until finish.
  explicit TitleWatch(std::vector<std::string>& titles)
      : HeadlessBackend(std::span<const std::uint8_t>{}), titles_(titles) {}
  void set_title(std::string_view title) override { titles_.emplace_back(title); }

 private:
  std::vector<std::string>& titles_;
};

TEST(WindowTitle, ReachesTheBackendAsGiven) {
  std::vector<std::string> seen;
  platform::install(std::make_unique<TitleWatch>(seen));
  for (const std::string& title : kTitles) platform::set_window_title(title);
  EXPECT_EQ(seen, kTitles);
  platform::finish();
}

TEST(WindowTitle, HeadlessModeLogsAndDrawsNothing) {
  e2e::WorkDir dir;
  const std::string log_path = dir.file("events.log").string();
  ::setenv("ROUNDEDIT_LOG", log_path.c_str(), 1);
  // The log variable is set only around this construction, so tests that run later in the process
  // do not inherit it.
  platform::install(std::make_unique<platform::HeadlessBackend>(std::span<const std::uint8_t>{}));
  ::unsetenv("ROUNDEDIT_LOG");
  platform::setfillstyle(platform::kSolidFill, 1);
  platform::bar(100, 100, 200, 150);
  // A copy, taken after the bar is drawn so that the comparison has more than a blank screen to
  // work on.
  const platform::Framebuffer before = platform::screen();
  for (const std::string& title : kTitles) platform::set_window_title(title);
  EXPECT_TRUE(std::equal(before.bits().begin(), before.bits().end(),
                         platform::screen().bits().begin()));
  platform::finish();
  // Existence comes first: the log was really opened, so its emptiness means that no title was
  // written.
  ASSERT_TRUE(dir.exists("events.log"));
  EXPECT_TRUE(dir.read("events.log").empty());
}

// Before the first backend and after the last one.
TEST(WindowTitle, WithoutABackendIsIgnored) {
  platform::finish();
  platform::set_window_title("roundedit");
  SUCCEED();
}

}  // namespace
