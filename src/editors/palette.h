// The palette strip of 14 slots under the round, and the cursor frames.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "round/grid.h"

namespace editors {

inline constexpr int kSlots = 14;
inline constexpr int kSlotSize = 32;
inline constexpr int kStripTop = 368;
inline constexpr int kStripRight = 447;
inline constexpr int kStripBottom = 399;
inline constexpr int kSlotSaveBytes = 4 + 32 * 4;  // 132

// The normal picture of the selected slot while it is shown inverted. Held
// for the whole run, so no editor can ever be without it.
extern std::array<std::uint8_t, kSlotSaveBytes> slotsave;

// One editor run's selection, held as the slot's left edge.
class PaletteStrip {
 public:
  // Fills the strip white and draws glyphs 0..n-1 of the table, h high.
  void OutPalette(std::span<const std::uint8_t> table, int n, int h);
  void MarkSlot();
  void RestoreSlot();
  // Steps the selection for a left or right arrow; other codes do nothing.
  void ChooseSlot(int code);
  // Selects the slot (0..13) as the arrows would have drawn it.
  void SelectSlot(int slot);
  int selected_slot() const { return selected_left_ / kSlotSize; }

 private:
  int selected_left_ = 0;
};

// The slot under a screen pixel, or -1 off the strip.
int slot_at_point(int x, int y);

// XOR frames: a second call at the same place removes the first.
void BackBox(int x, int y);
void ItemBox(int x, int y);
// The outlines the two frames draw, as inclusive pixel rectangles.
rounds::Block BackBoxOutline(int x, int y);
rounds::Block ItemBoxOutline(int x, int y);
// Any rectangle's outline, in XOR: a line where two sides meet.
void XorRectangle(const rounds::Block& outline);

}  // namespace editors
