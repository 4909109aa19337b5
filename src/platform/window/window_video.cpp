/*
 * Scales the 1-bit screen by a whole number into the window's surface and maps window points back
 * to screen pixels. place_picture() is the one source of the geometry, so drawing and pointer
 * input agree. show() compares the new screen with the kept copy, updates the copy, and draws from
 * it either everything or one band of rows. A stale flag forces the full path after a failure, a
 * forget(), or before the first picture.
 */
#include "platform/window/window_video.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kBlack = 0x00000000;
// The row scratch is built in this format and converted to the window's.
constexpr Uint32 kRowFormat = SDL_PIXELFORMAT_RGB888;

// Room left for a window manager's frame, which is not known before the
// window is shown: a title bar and thin edges, with some to spare.
constexpr int kFrameAllowanceWidth_px = 16;
constexpr int kFrameAllowanceHeight_px = 64;

}  // namespace

Placement place_picture(int surface_width, int surface_height) {
  Placement p;
  // On a surface smaller than the screen the division gives 0; scale 1 is kept and the picture is
  // cut off at the right or bottom instead.
  p.scale = std::max(1, std::min(surface_width / kScreenWidth, surface_height / kScreenHeight));
  p.left = std::max(0, (surface_width - kScreenWidth * p.scale) / 2);
  p.top = std::max(0, (surface_height - kScreenHeight * p.scale) / 2);
  p.visible_width = std::min(kScreenWidth * p.scale, surface_width - p.left);
  p.visible_height = std::min(kScreenHeight * p.scale, surface_height - p.top);
  return p;
}

std::optional<PicturePoint> picture_point(const Placement& p, int surface_x, int surface_y) {
  const int x = surface_x - p.left;
  const int y = surface_y - p.top;
  // Negative offsets are refused before the division, which rounds towards zero: at scale 3 an
  // offset of -1 would count as pixel 0. Offsets 6 to 8 all give pixel 2.
  if (x < 0 || y < 0 || x >= p.visible_width || y >= p.visible_height) return std::nullopt;
  return PicturePoint{x / p.scale, y / p.scale};
}

std::optional<PicturePoint> window_picture_point(const WindowSizes& sizes, int x_pt, int y_pt) {
  if (sizes.width_pt <= 0 || sizes.height_pt <= 0) return std::nullopt;
  // Multiplied before dividing, to keep the fraction: point 101 of 800 on a surface 1200 wide
  // gives 151.
  const int surface_x = x_pt * sizes.surface_width_px / sizes.width_pt;
  const int surface_y = y_pt * sizes.surface_height_px / sizes.height_pt;
  return picture_point(place_picture(sizes.surface_width_px, sizes.surface_height_px), surface_x,
                       surface_y);
}

WindowPlace opening_place(const SDL_Rect& usable_area) {
  const int room_width = usable_area.w - kFrameAllowanceWidth_px;
  const int room_height = usable_area.h - kFrameAllowanceHeight_px;
  const int scale = std::max(1, std::min(room_width / kScreenWidth, room_height / kScreenHeight));
  WindowPlace place;
  place.width = kScreenWidth * scale;
  place.height = kScreenHeight * scale;
  // A desktop smaller than the screen keeps the window's top left corner,
  // and with it the title bar, on the desktop.
  place.x = usable_area.x + std::max(0, (usable_area.w - place.width) / 2);
  place.y = usable_area.y + std::max(0, (usable_area.h - place.height) / 2);
  return place;
}

void WindowPicture::show(SDL_Window* window, const Framebuffer& screen) {
  const std::span<const std::uint8_t> bits = screen.bits();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (stale_ || !surface || !is_last_surface(surface)) {
    // Copied even without a surface, so that show_again() has the newest picture later.
    std::copy(bits.begin(), bits.end(), shown_.begin());
    show_all(window, surface);
    return;
  }
  int first = 0;
  while (first < kScreenHeight && same_row(bits, first)) ++first;
  if (first == kScreenHeight) return;
  // This search needs no lower bound, because row `first` differs and stops it at the latest.
  int last = kScreenHeight - 1;
  while (same_row(bits, last)) --last;
  // The copy comes before the drawing, which reads only shown_. If rows 10 and 20 changed, rows 10
  // to 20 are all copied and redrawn.
  std::copy(bits.begin() + first * kRowBytes, bits.begin() + (last + 1) * kRowBytes,
            shown_.begin() + first * kRowBytes);
  show_rows(window, surface, first, last);
}

bool WindowPicture::same_row(std::span<const std::uint8_t> bits, int y) const {
  return std::memcmp(bits.data() + y * kRowBytes, shown_.data() + y * kRowBytes, kRowBytes) == 0;
}

// SDL makes a new surface when the window's size changed, possibly before
// the resize event has reached the editor.
bool WindowPicture::is_last_surface(const SDL_Surface* surface) const {
  // The size is compared too, since a new surface may lie at the address of the old one.
  return surface == last_surface_ && surface->w == last_width_ && surface->h == last_height_;
}

void WindowPicture::show_all(SDL_Window* window, SDL_Surface* surface) {
  // Stays set on either early return below, so the next show() tries the whole picture again.
  stale_ = true;
  if (!surface) return;
  // Clears the letterbox, which draw_rows() never touches.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (!draw_rows(surface, 0, kScreenHeight - 1)) return;
  SDL_UpdateWindowSurface(window);
  stale_ = false;
  last_surface_ = surface;
  last_width_ = surface->w;
  last_height_ = surface->h;
}

void WindowPicture::show_rows(SDL_Window* window, SDL_Surface* surface, int first, int last) {
  if (!draw_rows(surface, first, last)) {
    // shown_ already holds the new rows, so a later comparison would find no difference and leave
    // the old picture standing.
    stale_ = true;
    return;
  }
  const Placement p = place_picture(surface->w, surface->h);
  const int top = p.top + first * p.scale;
  // With scale 2, a picture top of 10 and rows 3 to 5, the band runs from 16 up to, but not
  // including, 22. On a cropped picture it ends at the visible edge, and rows wholly below that
  // give no positive height and are not sent.
  const int bottom = std::min(p.top + (last + 1) * p.scale, p.top + p.visible_height);
  const SDL_Rect band{p.left, top, p.visible_width, bottom - top};
  if (band.h > 0) SDL_UpdateWindowSurfaceRects(window, &band, 1);
}

bool WindowPicture::draw_rows(SDL_Surface* surface, int first, int last) {
  const Placement p = place_picture(surface->w, surface->h);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  // Sized for a full row even when the picture is cropped, because widen_row() writes all of it;
  // the conversion then takes only the visible part.
  row_.resize(static_cast<std::size_t>(kScreenWidth) * p.scale);
  const int bytes_per_pixel = surface->format->BytesPerPixel;
  for (int y = first; y <= last; ++y) {
    const int window_y = y * p.scale;
    if (window_y >= p.visible_height) break;
    widen_row(y, p.scale);
    auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                   (p.top + window_y) * surface->pitch + p.left * bytes_per_pixel;
    SDL_ConvertPixels(p.visible_width, 1, kRowFormat, row_.data(),
                      static_cast<int>(row_.size() * sizeof row_[0]), surface->format->format,
                      target, surface->pitch);
    const int copies = std::min(p.scale, p.visible_height - window_y);
    // Only the first line of a screen row is converted; at scale 3 the other two are copied from
    // it.
    for (int k = 1; k < copies; ++k) {
      std::memcpy(target + k * surface->pitch, target,
                  static_cast<std::size_t>(p.visible_width) * bytes_per_pixel);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

// One screen row as window pixels: each bit becomes `scale` pixels.
void WindowPicture::widen_row(int y, int scale) {
  const std::uint8_t* bits = shown_.data() + y * kRowBytes;
  std::uint32_t* out = row_.data();
  for (int byte = 0; byte < kRowBytes; ++byte) {
    // The highest bit is the leftmost pixel: 0xA0 at scale 2 gives two white, two black, two white
    // and ten black pixels.
    for (int bit = 7; bit >= 0; --bit) {
      out = std::fill_n(out, scale, ((bits[byte] >> bit) & 1) ? kWhite : kBlack);
    }
  }
}

}  // namespace platform
