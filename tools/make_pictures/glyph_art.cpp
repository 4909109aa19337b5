/*
 * Turns glyph text art into packed one-bit tables. The input is fed line by line to a reader that
 * acts as a small state machine: a header line closes the glyph before it and opens the next, and
 * other lines that are not skipped add a pixel row to the open glyph. Bytes gather in one vector,
 * which is handed over only after the last glyph and the glyph count are checked. The first fault
 * ends the reading with an ArtError.
 */
#include "glyph_art.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace make_pictures {
namespace {

constexpr std::string_view kHeaderWord = "glyph";
constexpr char kWhite = '#';
constexpr char kBlack = '.';

// Only a truly empty line counts as blank; a line of spaces is taken as a pixel row and refused
// there.
bool is_skipped(std::string_view line) { return line.empty() || line.starts_with("//"); }

// The word must stand alone or be followed by a space. "glyphs 3" is therefore no header; it goes
// to add_row, which rejects it.
bool is_header(std::string_view line) {
  return line.starts_with(kHeaderWord) &&
         (line.size() == kHeaderWord.size() || line[kHeaderWord.size()] == ' ');
}

class GlyphArtReader {
 public:
  // Both arguments are kept by reference and must outlive the reader.
  GlyphArtReader(const std::string& source_name, const GlyphFormat& format)
      : source_name_(source_name), format_(format) {
    bytes_.reserve(static_cast<std::size_t>(glyph_bytes() * format.glyph_count));
  }

  void read_line(std::string_view line, int line_number) {
    line_number_ = line_number;
    if (is_skipped(line)) return;
    if (is_header(line)) {
      start_glyph(line);
    } else {
      add_row(line);
    }
  }

  // The last glyph has no header after it to close it, so its height is checked here, before the
  // count. The bytes are moved out, so the reader is finished after this call.
  std::vector<std::uint8_t> finish() {
    finish_glyph();
    if (glyphs_started_ != format_.glyph_count) {
      throw ArtError(source_name_ + ": " + std::to_string(glyphs_started_) + " glyphs, " +
                     format_.table_name + " needs " + std::to_string(format_.glyph_count));
    }
    return std::move(bytes_);
  }

 private:
  // Whole bytes per row times rows: 32 by 8 pixels take 4 * 8 = 32 bytes, 32 by 32 take 128.
  int glyph_bytes() const { return format_.width_px / 8 * format_.height_px; }

  [[noreturn]] void fail(const std::string& what) const {
    throw ArtError(art_location(source_name_, line_number_) + what);
  }

  void start_glyph(std::string_view line) {
    // Must run before the counters change, since it judges the glyph before this header.
    finish_glyph();
    std::istringstream words{std::string(line.substr(kHeaderWord.size()))};
    int number = -1;
    // The number has to equal the count so far, which rules out gaps, repeats and swapped glyphs.
    // Whatever follows the number is ignored.
    if (!(words >> number) || number != glyphs_started_) {
      fail("expected \"glyph " + std::to_string(glyphs_started_) + "\", the glyphs of " +
           format_.table_name + " come in order from 0");
    }
    // With a count of 10, "glyph 10" passes the order check above and is stopped here.
    if (glyphs_started_ == format_.glyph_count) {
      fail(format_.table_name + " holds " + std::to_string(format_.glyph_count) +
           " glyphs, this is one too many");
    }
    ++glyphs_started_;
    rows_in_glyph_ = 0;
    header_line_ = line_number_;
  }

  // Only too few rows can be found here, because add_row refuses a surplus one. The error points
  // to the glyph's own header, not to the line where the shortage came to light.
  void finish_glyph() {
    if (glyphs_started_ == 0 || rows_in_glyph_ == format_.height_px) return;
    throw ArtError(art_location(source_name_, header_line_) + "glyph " +
                   std::to_string(glyphs_started_ - 1) + " has " +
                   std::to_string(rows_in_glyph_) + " pixel rows, a glyph of " +
                   format_.table_name + " is " + std::to_string(format_.height_px) + " high");
  }

  void add_row(std::string_view row) {
    if (glyphs_started_ == 0) fail("a pixel row before the first \"glyph 0\" line");
    if (rows_in_glyph_ == format_.height_px) {
      fail("glyph " + std::to_string(glyphs_started_ - 1) + " already has its " +
           std::to_string(format_.height_px) + " pixel rows");
    }
    if (static_cast<int>(row.size()) != format_.width_px) {
      fail("the row is " + std::to_string(row.size()) + " pixels wide, a glyph of " +
           format_.table_name + " is " + std::to_string(format_.width_px));
    }
    // The width is a multiple of 8, so each slice holds exactly eight pixels.
    for (std::size_t x = 0; x < row.size(); x += 8) append_byte(row.substr(x, 8), x);
    ++rows_in_glyph_;
  }

  // Shifts the pixels in from the left, so the first ends up in the top bit: "#..#...." gives
  // 10010000, or 0x90. Columns in the message count from 1: index 2 of the slice that starts at 8
  // is column 11.
  void append_byte(std::string_view pixels, std::size_t first_column) {
    std::uint8_t bits = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const char pixel = pixels[i];
      if (pixel != kWhite && pixel != kBlack) {
        fail("column " + std::to_string(first_column + i + 1) + ": unknown character '" +
             std::string(1, pixel) + "', a pixel is '#' (white) or '.' (black)");
      }
      bits = static_cast<std::uint8_t>(bits << 1 | (pixel == kWhite ? 1 : 0));
    }
    bytes_.push_back(bits);
  }

  const std::string& source_name_;
  const GlyphFormat& format_;
  std::vector<std::uint8_t> bytes_;
  int glyphs_started_ = 0;
  int rows_in_glyph_ = 0;
  int header_line_ = 0;
  int line_number_ = 0;
};

}  // namespace

std::string art_location(const std::string& source_name, int line_number) {
  return source_name + ":" + std::to_string(line_number) + ": ";
}

std::vector<std::uint8_t> read_glyph_art(std::istream& art, const std::string& source_name,
                                         const GlyphFormat& format) {
  GlyphArtReader reader(source_name, format);
  std::string line;
  for (int line_number = 1; std::getline(art, line); ++line_number) {
    // Files with CRLF line ends leave a '\r' after getline, which would make each row one pixel
    // too wide.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    reader.read_line(line, line_number);
  }
  return reader.finish();
}

std::vector<std::uint8_t> read_glyph_art_file(const std::filesystem::path& path,
                                              const GlyphFormat& format) {
  std::ifstream art(path);
  if (!art) throw ArtError(path.string() + ": cannot be opened");
  // The temporary string lives until the call returns, longer than the reader that refers to it.
  return read_glyph_art(art, path.string(), format);
}

}  // namespace make_pictures
