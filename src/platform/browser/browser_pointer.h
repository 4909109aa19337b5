// The page's mouse and touch events as the program's pointer events. The
// page's key read returns one int; a pointer event travels in it with a bit
// no key code has. Plain C++, so that the coding is tested natively too.
#pragma once

#include <optional>

#include "platform/console/pointer.h"

namespace platform::browser_pointer {

// Set in every pointer event's int; key codes stay below it.
inline constexpr int kPointerEvent = 1 << 30;
// What encode gives for a press off the picture: nothing to send.
inline constexpr int kNoEvent = -1;

// `kind` is PointerKind's value as the page numbers it (0 press, 1 double
// press, 2 wheel); x and y picture pixels for the presses, `steps` the
// wheel's notches (negative back or left), at most 1000 either way.
int encode(int kind, int x, int y, int steps);
// The pointer event in `codes`, or none when it is a key's.
std::optional<Pointer> decode(int codes);

}  // namespace platform::browser_pointer
