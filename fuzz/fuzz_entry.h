// What the three libFuzzer entries share: a broken rule is a finding like a
// sanitizer's.
#pragma once

#include <sanitizer/common_interface_defs.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace fuzzcases {

using Case = std::string (*)(std::span<const std::uint8_t>);

inline int run_case(Case fuzz_case, const std::uint8_t* data, std::size_t size) {
  // An empty input comes as an empty vector would: without storage.
  const std::string finding = fuzz_case(std::span<const std::uint8_t>(size ? data : nullptr, size));
  if (!finding.empty()) {
    // Goes where the sanitizers report, also when libFuzzer closed stderr.
    __sanitizer_report_error_summary(("roundedit fuzz finding: " + finding).c_str());
    std::abort();
  }
  return 0;
}

}  // namespace fuzzcases
