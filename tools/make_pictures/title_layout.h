// The title picture, composed from a short layout script with the editor's
// own drawing operations, so it shows exactly what the editor would draw.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>
#include <string>
#include <vector>

#include "platform/console/framebuffer.h"

namespace make_pictures {

struct GlyphTables {
  std::span<const std::uint8_t> tiles;  // 32 x 8 glyphs
  std::span<const std::uint8_t> items;  // 32 x 32 glyphs
};

// One command a line; blank lines and lines that begin with "#" are skipped.
//   frame LEFT TOP RIGHT BOTTOM        one-pixel outline
//   fill LEFT TOP RIGHT BOTTOM COLOUR  solid bar, colour 0 or 1
//   text X Y TEXT                      the 8 x 8 font; X may be "center"
//   big X Y SCALE TEXT                 the font, every pixel a SCALE x SCALE
//                                      block with a black seam; SCALE >= 2
//   item K X Y / tile K X Y            glyph K of item.fnt / back.fnt
// Nothing may reach into the screen regions that the editor itself
// overwrites (the menu line, the palette strip, the info panel): such a
// command is rejected with its line.
void draw_title(std::istream& layout, const std::string& source_name, const GlyphTables& glyphs,
                platform::Framebuffer& screen);
void draw_title_file(const std::filesystem::path& path, const GlyphTables& glyphs,
                     platform::Framebuffer& screen);

// Glyph `index` of a table as an image block for putimage.
std::vector<std::uint8_t> glyph_block(std::span<const std::uint8_t> table, int width_px,
                                      int height_px, int index);

}  // namespace make_pictures
