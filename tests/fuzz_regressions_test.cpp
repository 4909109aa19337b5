// Every input a fuzz target ever found a fault with (tests/fuzz_regressions/
// <target>/), and the seed inputs of fuzz/corpus/<target>/, replayed through
// the same cases in-process: sanitizers, view and palette pictures, the
// round's field rules, the message window's band and the saved files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cases/editor_case.h"
#include "cases/pictures_case.h"
#include "cases/round_file_case.h"
#if defined(ROUNDEDIT_FUZZ_ROUNDTOOL)
#include "cases/roundtool_case.h"
#endif

namespace {

namespace fs = std::filesystem;

struct Replay {
  const char* target;
  std::string (*run)(std::span<const std::uint8_t>);
};

// As in the fuzz target: roundtool's readers too where the tool is built.
#if defined(ROUNDEDIT_FUZZ_ROUNDTOOL)
constexpr auto kRoundFileCase = fuzzcases::round_file_and_roundtool_case;
#else
constexpr auto kRoundFileCase = fuzzcases::round_file_case;
#endif

const Replay kReplays[] = {
    {"fuzz_round_file", kRoundFileCase},
    {"fuzz_pictures", fuzzcases::pictures_case},
    {"fuzz_editor", fuzzcases::editor_case},
};

std::vector<fs::path> inputs_of(const std::string& target) {
  const fs::path source(ROUNDEDIT_SOURCE_DIR);
  std::vector<fs::path> inputs;
  for (const fs::path& folder : {source / "tests/fuzz_regressions" / target, source / "fuzz/corpus" / target}) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// roundtool's show and check print every round they read, which the fuzz
// target's closed standard output drops; here it would bury the test log.
class QuietStdout {
 public:
  QuietStdout() : saved_(::dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_;
};

std::string replay_quietly(const Replay& replay, std::span<const std::uint8_t> input) {
  const QuietStdout quiet;
  return replay.run(input);
}

class FuzzReplay : public testing::TestWithParam<Replay> {};

TEST_P(FuzzReplay, FoundAndSeedInputsKeepEveryRule) {
  const std::vector<fs::path> inputs = inputs_of(GetParam().target);
  ASSERT_FALSE(inputs.empty()) << "the seed corpus of " << GetParam().target << " is missing";
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    const auto bytes = fuzzcases::read_file(input);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(replay_quietly(GetParam(), *bytes), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kReplays),
                         [](const testing::TestParamInfo<Replay>& info) { return std::string(info.param.target); });

}  // namespace
