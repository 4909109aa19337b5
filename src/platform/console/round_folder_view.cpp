#include "platform/console/round_folder_view.h"

#include "platform/console/services.h"

namespace platform {
namespace {

RoundPainter painter = nullptr;
bool menu_waits = false;
// Not on the stack: two screens are more than the browser build's stack
// may hold.
Framebuffer picture;
Framebuffer kept;

}  // namespace

void set_round_painter(RoundPainter round_painter) { painter = round_painter; }

const Framebuffer& round_picture(std::span<const std::uint8_t> round_bytes) {
  kept = screen();
  screen().clear();
  if (painter) painter(round_bytes);
  picture = screen();
  screen() = kept;
  return picture;
}

void set_main_menu_waits(bool waits) { menu_waits = waits; }
bool main_menu_waits() { return menu_waits; }

}  // namespace platform
