// pictures unpack and pack: the three picture files as PNG strips of their
// glyphs and back, through the editor's own glyph drawing and image blocks.
#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

#include "bit_image.h"
#include "commands.h"
#include "file_io.h"
#include "picture_source.h"
#include "pictures/pictures.h"
#include "platform/console/services.h"
#include "png_image.h"
#include "tool_error.h"

namespace roundtool {
namespace {

namespace fs = std::filesystem;

// The glyphs that the editor draws from a file, side by side in one row:
// the title is a table of one glyph.
struct GlyphStrip {
  const PictureFile& file;
  const char* png_name;
  int glyph_width;
  int glyph_height;
  int glyphs;

  int width() const { return glyph_width * glyphs; }
};

const std::array<GlyphStrip, 3> kStrips{{
    {kTitleFile, "title.png", 640, 400, 1},
    {kBackFile, "back.png", pictures::kTileWidth, pictures::kTileHeight, 10},
    {kItemFile, "item.png", pictures::kItemWidth, pictures::kItemHeight, 14},
}};

struct FileBytes {
  fs::path path;
  std::vector<std::uint8_t> bytes;
};

// What the editor shows of the table: a short file's missing bytes are
// black glyphs.
BitImage draw_strip(const GlyphStrip& strip, const std::vector<std::uint8_t>& table) {
  platform::Framebuffer& screen = platform::screen();
  screen.clear();
  for (int k = 0; k < strip.glyphs; ++k) {
    pictures::PutFonts(k * strip.glyph_width, 0, strip.glyph_width, strip.glyph_height, k, table);
  }
  return screen_region(screen, 0, 0, strip.width() - 1, strip.glyph_height - 1);
}

// The glyph table that draws the strip: glyph k is the image block of the
// k-th rectangle, without its header.
std::vector<std::uint8_t> table_of(const GlyphStrip& strip, const BitImage& picture) {
  platform::Framebuffer& screen = platform::screen();
  screen.clear();
  put_picture(screen, picture, 0, 0);
  std::vector<std::uint8_t> table;
  for (int k = 0; k < strip.glyphs; ++k) {
    const int left = k * strip.glyph_width;
    const BitImage glyph = screen_region(screen, left, 0, left + strip.glyph_width - 1, strip.glyph_height - 1);
    table.insert(table.end(), glyph.bits.begin(), glyph.bits.end());
  }
  return table;
}

BitImage read_strip(const GlyphStrip& strip, const fs::path& path) {
  const std::vector<std::uint8_t> bytes = read_whole_file(path, kPngLimit);
  try {
    return decode_two_colour_png(bytes, strip.width(), strip.glyph_height);
  } catch (const ToolError& refusal) {
    throw ToolError(shown(path.string()) + " " + refusal.what());
  }
}

// A link that names nothing is there too: reading it tells what is wrong.
bool file_present(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

// Everything is made, and every output checked, before anything is
// written, so that a refusal leaves the output folder as it was.
void write_all(const fs::path& folder, const std::vector<FileBytes>& files, const OutputRules& rules) {
  for (const FileBytes& file : files) rules.check(file.path);
  make_folder(folder);
  for (const FileBytes& file : files) rules.write(file.path, file.bytes);
}

}  // namespace

int run_pictures_unpack(const std::string& assets, const std::string& folder, bool force) {
  OutputRules rules(force);
  std::vector<FileBytes> files;
  for (const GlyphStrip& strip : kStrips) {
    rules.add_input(fs::path(assets) / strip.file.name);
    const BitImage picture = draw_strip(strip, load_picture(assets, strip.file));
    files.push_back({fs::path(folder) / strip.png_name, encode_png(picture)});
  }
  write_all(folder, files, rules);
  return kExitOk;
}

int run_pictures_pack(const std::string& folder, const std::string& output, bool force) {
  OutputRules rules(force);
  std::vector<FileBytes> files;
  for (const GlyphStrip& strip : kStrips) {
    const fs::path png = fs::path(folder) / strip.png_name;
    if (!file_present(png)) continue;
    rules.add_input(png);
    files.push_back({fs::path(output) / strip.file.name, table_of(strip, read_strip(strip, png))});
  }
  if (files.empty()) throw ToolError(shown(folder) + " holds none of title.png, back.png and item.png");
  write_all(output, files, rules);
  return kExitOk;
}

}  // namespace roundtool
