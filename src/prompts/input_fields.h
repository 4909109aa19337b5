// The one-line number and file-name input fields with their block cursor.
#pragma once

#include <array>

namespace prompts {

inline constexpr int kFileNameBytes = 80;

// The file-name field's text, a 0-terminated string edited in place.
extern std::array<char, kFileNameBytes> inputfname;

// Reads at least one and at most maxlen decimal digits ended with Enter and
// returns their value. It cannot be cancelled.
int InputNumber(int x, int y, int maxlen);

// Edits inputfname (at most maxlen characters typed). Returns 1 after Enter
// on a non-empty name, 0 after Esc.
int InputFileName(int x, int y, int maxlen);

}  // namespace prompts
