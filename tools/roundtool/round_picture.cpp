/*
 * Both the screen and rounds::rounddata are shared, so a caller must copy the picture out, as
 * cells_area does, before the next draw clears it.
 */
#include "round_picture.h"

#include "platform/console/services.h"
#include "round/round_view.h"

namespace roundtool {

const platform::Framebuffer& draw_round_view(const rounds::RoundData& cells) {
  platform::Framebuffer& screen = platform::screen();
  screen.clear();
  rounds::rounddata = cells;
  rounds::OutBackground();
  return screen;
}

BitImage cells_area(const platform::Framebuffer& screen) {
  return screen_region(screen, rounds::kAreaLeft, rounds::kAreaTop, rounds::kAreaRight, kCellsBottom);
}

}  // namespace roundtool
