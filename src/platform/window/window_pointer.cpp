#include "platform/window/window_pointer.h"

#include "platform/window/window_video.h"

namespace platform {
namespace {

// Where the window's points and its surface's pixels differ (a scaled
// desktop), the press is moved onto the surface the picture is drawn in.
std::optional<PicturePoint> point_in_picture(SDL_Window* window, int window_x, int window_y) {
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return std::nullopt;
  WindowSizes sizes{0, 0, surface->w, surface->h};
  SDL_GetWindowSize(window, &sizes.width_pt, &sizes.height_pt);
  return window_picture_point(sizes, window_x, window_y);
}

std::optional<Pointer> at_point(PointerKind kind, SDL_Window* window, int x, int y, bool shift) {
  const std::optional<PicturePoint> point = point_in_picture(window, x, y);
  if (!point) return std::nullopt;
  return Pointer{kind, point->x, point->y, 0, shift};
}

std::optional<Pointer> press(const SDL_MouseButtonEvent& event, SDL_Window* window, bool shift) {
  // A third press of a quick series is a new click, not a second double.
  if (event.button != SDL_BUTTON_LEFT || event.clicks > 2) return std::nullopt;
  const PointerKind kind = event.clicks == 2 ? PointerKind::kDoublePress : PointerKind::kPress;
  return at_point(kind, window, event.x, event.y, shift);
}

// A drag or release off the picture (over the letterbox, or outside the
// window while the button is held) still comes, at (-1, -1), so that a
// stroke always learns where it went and that it ended.
Pointer anywhere(PointerKind kind, SDL_Window* window, int x, int y, bool shift) {
  return at_point(kind, window, x, y, shift).value_or(Pointer{kind, -1, -1, 0, shift});
}

std::optional<Pointer> release(const SDL_MouseButtonEvent& event, SDL_Window* window, bool shift) {
  if (event.button != SDL_BUTTON_LEFT) return std::nullopt;
  return anywhere(PointerKind::kRelease, window, event.x, event.y, shift);
}

std::optional<Pointer> drag(const SDL_MouseMotionEvent& event, SDL_Window* window, bool shift) {
  if ((event.state & SDL_BUTTON_LMASK) == 0) return std::nullopt;
  return anywhere(PointerKind::kDrag, window, event.x, event.y, shift);
}

// Away from the user and to the left count as steps back.
std::optional<Pointer> wheel(const SDL_MouseWheelEvent& event, bool shift) {
  const int flip = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
  const int steps = flip * (event.x - event.y);
  if (steps == 0) return std::nullopt;
  return Pointer{PointerKind::kWheel, 0, 0, steps, shift};
}

}  // namespace

std::optional<Pointer> pointer_input(const SDL_Event& event, SDL_Window* window, bool shift) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      return press(event.button, window, shift);
    case SDL_MOUSEBUTTONUP:
      return release(event.button, window, shift);
    case SDL_MOUSEMOTION:
      return drag(event.motion, window, shift);
    case SDL_MOUSEWHEEL:
      return wheel(event.wheel, shift);
    default:
      return std::nullopt;
  }
}

}  // namespace platform
