// The save and load commands of the file menu.
#pragma once

#include <array>

#include "prompts/input_fields.h"

namespace rounds {

// The current round file name, carried from one command to the next; the
// file-name field edits a copy of it.
extern std::array<char, prompts::kFileNameBytes> filename;

// Back to "round.1", as at program start.
void ResetFileName();

void WriteBack();
void ReadBack();

}  // namespace rounds
