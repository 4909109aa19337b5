// Every input a fuzz target ever found a fault with (tests/fuzz_regressions/
// <target>/), and the seed inputs of fuzz/corpus/<target>/, replayed through
// the same cases in-process: sanitizers, view and palette pictures, the
// round's field rules, the message window's band and the saved files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../fuzz/cases/editor_case.h"
#include "../fuzz/cases/pictures_case.h"
#include "../fuzz/cases/round_file_case.h"

namespace {

namespace fs = std::filesystem;

struct Replay {
  const char* target;
  std::string (*run)(std::span<const std::uint8_t>);
};

const Replay kReplays[] = {
    {"fuzz_round_file", fuzzcases::round_file_case},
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

class FuzzReplay : public testing::TestWithParam<Replay> {};

TEST_P(FuzzReplay, FoundAndSeedInputsKeepEveryRule) {
  const std::vector<fs::path> inputs = inputs_of(GetParam().target);
  ASSERT_FALSE(inputs.empty()) << "the seed corpus of " << GetParam().target << " is missing";
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    const auto bytes = fuzzcases::read_file(input);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(GetParam().run(*bytes), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kReplays),
                         [](const testing::TestParamInfo<Replay>& info) { return std::string(info.param.target); });

}  // namespace
