// The picture in the window: the 1-bit screen at a whole-number scale,
// letterboxed on black, and the size the window opens at.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/console/framebuffer.h"

namespace platform {

struct WindowPlace {
  int x = 0;  // of the window's inside, in desktop pixels
  int y = 0;
  int width = kScreenWidth;
  int height = kScreenHeight;
};

// Where the picture stands in a window surface of the given size: the
// largest whole-number scale that fits (at least 1), centred on black.
struct Placement {
  int scale = 1;
  int left = 0;  // of the picture in the window surface
  int top = 0;
  int visible_width = 0;  // window pixels of a row that fit the surface
  int visible_height = 0;
};
Placement place_picture(int surface_width, int surface_height);

struct PicturePoint {
  int x;
  int y;
};
// The screen pixel under a surface pixel; none on the letterbox.
std::optional<PicturePoint> picture_point(const Placement& placement, int surface_x,
                                          int surface_y);

// The sizes of a window in the desktop's points and of its surface in
// pixels, which differ on a scaled desktop (1.5 or 2 pixels a point).
struct WindowSizes {
  int width_pt;
  int height_pt;
  int surface_width_px;
  int surface_height_px;
};
// The screen pixel under a window point, the point moved onto the surface
// the picture is drawn in; none on the letterbox or for a window of no size.
std::optional<PicturePoint> window_picture_point(const WindowSizes& sizes, int x_pt, int y_pt);

// The largest whole-number scale of the screen (at least 1) whose window,
// with room for its decorations, fits the usable area, centred in it.
WindowPlace opening_place(const SDL_Rect& usable_area);

// Shows the 1-bit screen in the window surface, crisp (each screen pixel a
// whole square of window pixels) and centred on black. It keeps a copy of
// what it showed so that an exposed or resized window is redrawn without the
// program, and so that only the rows that changed are converted and sent.
class WindowPicture {
 public:
  void show(SDL_Window* window, const Framebuffer& screen);
  // Redraws the whole window from the kept copy.
  void show_again(SDL_Window* window) { show_all(window, SDL_GetWindowSurface(window)); }
  // The next show() redraws everything.
  void forget() { stale_ = true; }

 private:
  bool same_row(std::span<const std::uint8_t> bits, int y) const;
  bool is_last_surface(const SDL_Surface* surface) const;
  void show_all(SDL_Window* window, SDL_Surface* surface);
  void show_rows(SDL_Window* window, SDL_Surface* surface, int first, int last);
  bool draw_rows(SDL_Surface* surface, int first, int last);
  void widen_row(int y, int scale);

  std::array<std::uint8_t, kRowBytes * kScreenHeight> shown_{};
  std::vector<std::uint32_t> row_;
  bool stale_ = true;
  const SDL_Surface* last_surface_ = nullptr;
  int last_width_ = 0;
  int last_height_ = 0;
};

}  // namespace platform
