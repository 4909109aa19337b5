// The key loop both editors share: moves with wrap-around, slot choice,
// placement, deletion and leaving, around the cursor frame.
#pragma once

#include <cstdint>
#include <span>


namespace editors {

struct CursorBounds {
  int least_x;
  int least_y;
  int greatest_x;
  int greatest_y;
};

struct Cursor {
  int x;
  int y;
};

// What makes one editor different from the other.
struct EditorKind {
  std::span<const std::uint8_t> (*palette_table)();
  int palette_glyphs;
  int palette_glyph_height;
  CursorBounds bounds;
  void (*frame)(int x, int y);
  void (*show_cell)(Cursor cursor);
  // Called with the frame off; may ask questions in the info panel.
  void (*place)(Cursor cursor, int slot);
  void (*erase)(Cursor cursor);
};

inline constexpr int kMoveUp = '8';
inline constexpr int kMoveDown = '2';
inline constexpr int kMoveLeft = '4';
inline constexpr int kMoveRight = '6';
inline constexpr int kPlace = '0';
inline constexpr int kDelete = '.';
inline constexpr int kLeave = 13;
inline constexpr int kExtendedPrefix = 0;

// One step of the cursor for a move key, wrapping at the bounds.
Cursor StepCursor(Cursor cursor, int key, const CursorBounds& bounds);

// Runs the editor from set-up until Enter.
void RunEditor(const EditorKind& kind);

}  // namespace editors
