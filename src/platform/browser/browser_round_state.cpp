// The page asks here about the round in the editor: in its beforeunload
// handler whether leaving would lose it (the program's own unsaved-changes
// mark), and for its link to the round, its bytes and file name.
#include <emscripten.h>

#include <array>
#include <cstdint>

#include "round/round_changes.h"
#include "round/round_file.h"
#include "round/save_load.h"

extern "C" EMSCRIPTEN_KEEPALIVE int roundedit_has_unsaved_changes() {
  return rounds::HasUnsavedChanges() ? 1 : 0;
}

// The round as its file would hold it, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* roundedit_round_bytes() {
  static std::array<std::uint8_t, rounds::kRoundFileBytes> bytes{};
  bytes = rounds::RoundBytes(rounds::rounddata);
  return bytes.data();
}

// The name the save and load prompts offer, 0-terminated.
extern "C" EMSCRIPTEN_KEEPALIVE const char* roundedit_round_name() { return rounds::filename.data(); }
