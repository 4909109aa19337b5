/*
 * Runs one fuzz input through the editor case, aborting on a finding.
 */
#include "cases/editor_case.h"
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzcases::run_case(fuzzcases::editor_case, data, size);
}
