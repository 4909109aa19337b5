#include "round/round_changes.h"

namespace rounds {
namespace {

// The program starts with the empty round, which no save needs to keep.
std::array<std::uint8_t, kRoundFileBytes> stored_bytes{};

}  // namespace

void MarkRoundStored(const RoundData& round) { stored_bytes = RoundBytes(round); }

bool HasUnsavedChanges() { return RoundBytes(rounddata) != stored_bytes; }

}  // namespace rounds
