#include "platform/browser/browser_pointer.h"

#include <algorithm>

#include "platform/console/framebuffer.h"

namespace platform::browser_pointer {
namespace {

constexpr int kShift = 1 << 29;
constexpr int kKindShift = 24;
constexpr int kKindMask = 7;
constexpr int kYShift = 12;
constexpr int kFieldMask = (1 << kYShift) - 1;
// Both fields of a drag or release off the picture.
constexpr int kOffPicture = kFieldMask;
// Notches are kept as a count from -kMostSteps, so the field holds no sign.
constexpr int kMostSteps = 1000;

bool on_picture(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

int with_point(int head, int x, int y) { return head | y << kYShift | x; }

}  // namespace

int encode(int kind, int x, int y, int steps, bool shift) {
  const int head = kPointerEvent | (shift ? kShift : 0) | kind << kKindShift;
  switch (static_cast<PointerKind>(kind)) {
    case PointerKind::kPress:
    case PointerKind::kDoublePress:
      return on_picture(x, y) ? with_point(head, x, y) : kNoEvent;
    case PointerKind::kDrag:
    case PointerKind::kRelease:
      return on_picture(x, y) ? with_point(head, x, y) : with_point(head, kOffPicture, kOffPicture);
    case PointerKind::kWheel:
      if (steps == 0) return kNoEvent;
      return head | (std::clamp(steps, -kMostSteps, kMostSteps) + kMostSteps);
  }
  return kNoEvent;
}

std::optional<Pointer> decode(int codes) {
  if (codes < 0 || !(codes & kPointerEvent)) return std::nullopt;
  const auto kind = static_cast<PointerKind>((codes >> kKindShift) & kKindMask);
  const bool shift = (codes & kShift) != 0;
  const int low = codes & kFieldMask;
  const int y = (codes >> kYShift) & kFieldMask;
  switch (kind) {
    case PointerKind::kWheel:
      return Pointer{kind, 0, 0, low - kMostSteps, shift};
    case PointerKind::kDrag:
    case PointerKind::kRelease:
      if (low == kOffPicture && y == kOffPicture) return Pointer{kind, -1, -1, 0, shift};
      [[fallthrough]];
    case PointerKind::kPress:
    case PointerKind::kDoublePress:
      if (!on_picture(low, y)) return std::nullopt;
      return Pointer{kind, low, y, 0, shift};
  }
  return std::nullopt;
}

}  // namespace platform::browser_pointer
