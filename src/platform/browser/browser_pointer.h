// The page's mouse and touch events as the program's pointer events. The
// page's key read returns one int; a pointer event travels in it with a bit
// no key code has. Plain C++, so that the coding is tested natively too.
#pragma once

#include <optional>

#include "platform/console/pointer.h"

namespace platform::browser_pointer {

// Set in every pointer event's int; key codes stay below it.
inline constexpr int kPointerEvent = 1 << 30;
// What encode gives for an event with nothing to send.
inline constexpr int kNoEvent = -1;

// `kind` is PointerKind's value as the page numbers it (0 press, 1 double
// press, 2 wheel, 3 drag, 4 release); x and y picture pixels, `steps` the
// wheel's notches (negative back or left), at most 1000 either way. A press
// off the picture is nothing; a drag or release there comes at (-1, -1).
int encode(int kind, int x, int y, int steps, bool shift);
// The pointer event in `codes`, or none when it is a key's.
std::optional<Pointer> decode(int codes);

}  // namespace platform::browser_pointer
