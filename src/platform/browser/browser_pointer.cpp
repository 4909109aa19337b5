#include "platform/browser/browser_pointer.h"

#include <algorithm>

#include "platform/console/framebuffer.h"

namespace platform::browser_pointer {
namespace {

constexpr int kKindShift = 24;
constexpr int kYShift = 12;
constexpr int kFieldMask = (1 << kYShift) - 1;
// Notches are kept as a count from -kMostSteps, so the field holds no sign.
constexpr int kMostSteps = 1000;

bool on_picture(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

}  // namespace

int encode(int kind, int x, int y, int steps) {
  switch (static_cast<PointerKind>(kind)) {
    case PointerKind::kPress:
    case PointerKind::kDoublePress:
      if (!on_picture(x, y)) return kNoEvent;
      return kPointerEvent | kind << kKindShift | y << kYShift | x;
    case PointerKind::kWheel:
      if (steps == 0) return kNoEvent;
      return kPointerEvent | kind << kKindShift | (std::clamp(steps, -kMostSteps, kMostSteps) + kMostSteps);
  }
  return kNoEvent;
}

std::optional<Pointer> decode(int codes) {
  if (codes < 0 || !(codes & kPointerEvent)) return std::nullopt;
  const auto kind = static_cast<PointerKind>((codes & ~kPointerEvent) >> kKindShift);
  const int low = codes & kFieldMask;
  if (kind == PointerKind::kWheel) return Pointer{kind, 0, 0, low - kMostSteps};
  if (kind != PointerKind::kPress && kind != PointerKind::kDoublePress) return std::nullopt;
  const int y = (codes >> kYShift) & kFieldMask;
  if (!on_picture(low, y)) return std::nullopt;
  return Pointer{kind, low, y, 0};
}

}  // namespace platform::browser_pointer
