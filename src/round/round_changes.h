// Whether the round holds changes that no file has: its 931 bytes against
// the bytes it had when it was last loaded or saved (the empty round at
// start). Only the bytes count, so undoing an edit by hand clears the mark.
#pragma once

#include "round/round_file.h"

namespace rounds {

// The round's bytes as they now are on disk, after a load or a save.
void MarkRoundStored(const RoundData& round = rounddata);
bool HasUnsavedChanges();

// A new round took the place of the old one (the empty round at start, or
// a load): its bytes are stored, and what was kept about edits of the old
// round, the editors' undo histories, is out of date.
void MarkRoundReplaced();
// How many times that happened; histories compare it with what they saw.
unsigned RoundReplacements();

}  // namespace rounds
