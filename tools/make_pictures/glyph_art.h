// Text art of one-bit glyphs, one character per pixel, turned into the raw
// glyph tables that the editor reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace make_pictures {

// A fault in a source file; the message starts with "file:line: ".
class ArtError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string art_location(const std::string& source_name, int line_number);

struct GlyphFormat {
  std::string table_name;  // the picture file the glyphs are for, for messages
  int width_px;            // a multiple of 8
  int height_px;
  int glyph_count;
};

// Glyph k begins with a line "glyph k ..." (the rest names it) and has
// height_px rows of width_px characters, '#' white and '.' black. Blank
// lines and lines that begin with "//" are skipped. The result is the
// glyphs back to back as one-bit rows, most significant bit leftmost.
std::vector<std::uint8_t> read_glyph_art(std::istream& art, const std::string& source_name,
                                         const GlyphFormat& format);
std::vector<std::uint8_t> read_glyph_art_file(const std::filesystem::path& path,
                                              const GlyphFormat& format);

}  // namespace make_pictures
