// The save and load commands of the file menu.
#pragma once

#include <array>
#include <string_view>

#include "prompts/input_fields.h"

namespace rounds {

// The current round file name, carried from one command to the next; the
// file-name field edits a copy of it.
extern std::array<char, prompts::kFileNameBytes> filename;

// Back to "round.1", as at program start.
void ResetFileName();

void WriteBack();
void ReadBack();

// What ReadBack leaves after the user accepted `name` (at most 79
// characters): `name` is the current name, the round is read from it and the
// view is redrawn; the window's band is as the load puts it back. A name that
// is not there yet keeps the round as it is, ready to be saved under it.
void ReadStartRound(std::string_view name);

}  // namespace rounds
