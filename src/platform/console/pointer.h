// The mouse as the program sees it: presses, drags, releases and wheel turns
// on the 640 x 400 picture, whatever the window's size, scale or letterbox.
// No key code of the console stands for them, so a key stream never carries
// one.
#pragma once

#include <variant>

namespace platform {

enum class PointerKind {
  kPress,        // the main button, once
  kDoublePress,  // its second press of a double click
  kWheel,        // `steps` notches: negative away from the user or left
  kDrag,         // the pointer moved while the main button is held
  kRelease,      // the main button let go
};

struct Pointer {
  PointerKind kind = PointerKind::kPress;
  // Picture pixels, 0..639 and 0..399, of presses, drags and releases; -1,
  // -1 for a drag or release off the picture.
  int x = 0;
  int y = 0;
  int steps = 0;
  bool shift = false;  // a Shift key was held

  bool operator==(const Pointer&) const = default;
};

// More notches than a flick of the fastest wheel gives in one event: the
// most a turn counts, whatever sent it.
inline constexpr int kMostWheelNotches = 64;

// One thing the user did: a key code as getch returns it, or the pointer.
using Input = std::variant<int, Pointer>;

}  // namespace platform
