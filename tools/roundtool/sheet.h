// The sheet's picture: its scale and where each round and name stand.
//
// A round's slot is its cells' picture, scaled, and a band of 12 pixels
// under it with the file name in the editor's 8 x 8 font, white on black,
// centred. Slots stand 8 pixels apart and 8 pixels from the edges, on grey.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "round_picture.h"

namespace roundtool {

// An enlargement (up) or a reduction (down), never both.
struct SheetScale {
  int up = 1;
  int down = 1;
  int of(int px) const { return px * up / down; }
};

inline constexpr int kMostSheetEnlargement = 4;
// The reductions that divide the cells' 608 x 360 pixels.
inline constexpr std::array<int, 3> kSheetReductions{2, 4, 8};
inline constexpr int kMostSheetColumns = 1000;

// "1" to "4", "1/2", "1/4" or "1/8"; nullopt for anything else.
std::optional<SheetScale> parse_sheet_scale(std::string_view text);

inline constexpr int kSheetGap = 8;
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 8;
inline constexpr int kLabelPadding = 2;
inline constexpr int kLabelHeight = kGlyphHeight + 2 * kLabelPadding;

struct SheetGeometry {
  SheetScale scale;
  int columns = 1;
  int rows = 1;

  int picture_width() const { return scale.of(kCellsWidth); }
  int picture_height() const { return scale.of(kCellsHeight); }
  int slot_height() const { return picture_height() + kLabelHeight; }
  int slot_left(int column) const { return kSheetGap + column * (picture_width() + kSheetGap); }
  int slot_top(int row) const { return kSheetGap + row * (slot_height() + kSheetGap); }
  long long width() const { return kSheetGap + static_cast<long long>(columns) * (picture_width() + kSheetGap); }
  long long height() const { return kSheetGap + static_cast<long long>(rows) * (slot_height() + kSheetGap); }
};

}  // namespace roundtool
