// The picture of the whole round in the round area.
#pragma once

#include <cstdint>

namespace rounds {

// Clears the round area and draws every cell's tile and item.
void OutBackground();

// The pictures of one tile, by its code, at the cell whose tile line is at
// (x, y): what the view and the background editor draw for it.
void DrawTile(int x, int y, std::uint8_t back);
// The item glyph in the upper block at (x, y); codes whose glyph would lie
// past the end of the item table draw nothing.
void DrawItem(int x, int y, std::uint8_t item);

}  // namespace rounds
