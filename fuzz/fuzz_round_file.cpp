#include "cases/round_file_case.h"
#include "fuzz_entry.h"

#if defined(ROUNDEDIT_FUZZ_ROUNDTOOL)
#include "cases/roundtool_case.h"

// What the tool's main prints on standard error, kept for the finding.
void roundtool::report_error(const std::string& message) { fuzzcases::roundtool_error_line() = message; }

namespace {

std::string round_file_and_roundtool(std::span<const std::uint8_t> file) {
  const std::string fault = fuzzcases::round_file_case(file);
  return fault.empty() ? fuzzcases::roundtool_case(file) : fault;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzcases::run_case(round_file_and_roundtool, data, size);
}
#else
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzcases::run_case(fuzzcases::round_file_case, data, size);
}
#endif
