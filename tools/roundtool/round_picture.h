// A round as the editor's load shows it: the round view drawn on the
// screen, and the cells' area of that screen.
#pragma once

#include "bit_image.h"
#include "platform/console/framebuffer.h"
#include "round/grid.h"
#include "round/round_file.h"

namespace roundtool {

// The cells' blocks end with row 6's lower block, below the cleared area.
inline constexpr int kCellsBottom = rounds::lower_block_y(rounds::kRows - 1) + rounds::kLowerBlockHeight - 1;
inline constexpr int kCellsWidth = rounds::kAreaRight - rounds::kAreaLeft + 1;  // 608
inline constexpr int kCellsHeight = kCellsBottom - rounds::kAreaTop + 1;        // 360

// The screen after the view drew `cells` on a black screen (also left in
// rounds::rounddata); the glyph tables must be loaded.
const platform::Framebuffer& draw_round_view(const rounds::RoundData& cells);

// The cells' area (16, 18)-(623, 377) of a screen.
BitImage cells_area(const platform::Framebuffer& screen);

}  // namespace roundtool
