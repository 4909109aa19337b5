/*
 * Feeds each fuzz input to the round file case, or to the one combined with roundtool when
 * ROUNDEDIT_FUZZ_ROUNDTOOL is defined.
 */
#include "cases/round_file_case.h"
#include "fuzz_entry.h"

#if defined(ROUNDEDIT_FUZZ_ROUNDTOOL)
#include "cases/roundtool_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzcases::run_case(fuzzcases::round_file_and_roundtool_case, data, size);
}
#else
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzcases::run_case(fuzzcases::round_file_case, data, size);
}
#endif
