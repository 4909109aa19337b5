// The whole editor on any input. The bytes are read as the headless mode
// reads its key script (platform/console/input_codes.h): one byte a key
// code (an extended key is 0 and its scan code), and behind a 0 and 255 a
// pointer event (a count, then that many 32-bit little-endian fields:
// kind, x, y, steps, shift). Printable keys fold as fold_key says; the
// pauses, close requests and dialog answers of a recording are passed over.
// What the watch checks: case_support/cases/editor_watch.h.
#include "cases/editor_case.h"
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzcases::run_case(fuzzcases::editor_case, data, size);
}
