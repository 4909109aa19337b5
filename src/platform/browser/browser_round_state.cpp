// The page asks here about the round: in its beforeunload handler whether
// leaving would lose it (the program's own unsaved-changes mark), and at
// each wait for a key its bytes and name, which it keeps for a recovery
// while they are unsaved.
#include <emscripten.h>

#include <array>
#include <cstdint>

#include "round/round_changes.h"
#include "round/round_file.h"
#include "round/save_load.h"

extern "C" EMSCRIPTEN_KEEPALIVE int roundedit_has_unsaved_changes() {
  return rounds::HasUnsavedChanges() ? 1 : 0;
}

// The round's 931 file bytes, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* roundedit_round_bytes() {
  static std::array<std::uint8_t, rounds::kRoundFileBytes> bytes;
  bytes = rounds::RoundBytes(rounds::rounddata);
  return bytes.data();
}

// The name the file menu offers: the round's own.
extern "C" EMSCRIPTEN_KEEPALIVE const char* roundedit_round_name() { return rounds::filename.data(); }
