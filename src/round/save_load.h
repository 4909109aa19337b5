// The save and load commands of the file menu.
#pragma once

#include <array>

namespace rounds {

inline constexpr int kFileNameBytes = 80;

// The current round file name, carried from one command to the next.
extern std::array<char, kFileNameBytes> filename;

// Back to "round.1", as at program start.
void ResetFileName();

void WriteBack();
void ReadBack();

}  // namespace rounds
