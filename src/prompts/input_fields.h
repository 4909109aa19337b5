// The one-line number and file-name input fields with their block cursor.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "platform/console/pointer.h"

namespace prompts {

inline constexpr int kFileNameBytes = 80;

// The file-name field's text, a 0-terminated string edited in place.
extern std::array<char, kFileNameBytes> inputfname;

// Reads at least one and at most maxlen decimal digits ended with Enter and
// returns their value. It cannot be cancelled.
int InputNumber(int x, int y, int maxlen);

// The digit a pointer event stands for in a number field, if any.
using PointerDigit = std::function<std::optional<char>(const platform::Pointer&)>;
// As above; a pointer event that stands for a digit answers the field as
// typing that digit and Enter into the empty field would (what was typed
// before is taken back first). Other pointer events are ignored.
int InputNumber(int x, int y, int maxlen, const PointerDigit& pointer_digit);

// Edits inputfname (at most maxlen characters typed). Returns 1 after Enter
// on a non-empty name, 0 after Esc.
int InputFileName(int x, int y, int maxlen);

}  // namespace prompts
