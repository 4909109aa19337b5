#include "round/round_changes.h"

namespace rounds {
namespace {

// The program starts with the empty round, which no save needs to keep.
std::array<std::uint8_t, kRoundFileBytes> stored_bytes{};
unsigned replacements = 0;

}  // namespace

void MarkRoundStored(const RoundData& round) { stored_bytes = RoundBytes(round); }

bool HasUnsavedChanges() { return RoundBytes(rounddata) != stored_bytes; }

void MarkRoundReplaced() {
  MarkRoundStored();
  ++replacements;
}

unsigned RoundReplacements() { return replacements; }

}  // namespace rounds
