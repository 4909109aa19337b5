// make_pictures: draws the editor's picture files "title", "back.fnt" and
// "item.fnt" from the text art in assets/, and the C++ source that carries
// them built in.
//
//   make_pictures --tiles tiles.txt --items items.txt --title title.txt
//                 --work DIR --source bundled_pictures.cpp [--preview DIR]
#include <fstream>
#include <iostream>
#include <map>
#include <span>
#include <string>

#include "byte_array_source.h"
#include "glyph_art.h"
#include "platform/console/framebuffer.h"
#include "preview.h"
#include "title_layout.h"

namespace {

using make_pictures::ArtError;

// Width, height and glyph count. The tile table thus comes to 4 * 8 * 10 = 320 bytes and the item
// table to 4 * 32 * 14 = 1792.
const make_pictures::GlyphFormat kTileFormat{"back.fnt", 32, 8, 10};
const make_pictures::GlyphFormat kItemFormat{"item.fnt", 32, 32, 14};

const char* const kRequiredOptions[] = {"--tiles", "--items", "--title", "--work", "--source"};

// Takes the arguments as name and value pairs; a name given twice keeps its last value.
std::map<std::string, std::string> read_options(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  // The program name makes argc odd when the pairs are complete. With argc 4 the loop reads
  // argv[1] and argv[2], and the message names the lone argv[3].
  if (argc % 2 == 0) throw ArtError(std::string("no value after ") + argv[argc - 1]);
  for (const char* name : kRequiredOptions) {
    if (!options.contains(name)) throw ArtError(std::string("missing option ") + name);
  }
  return options;
}

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The flush forces buffered bytes out, so a write that fails late is still reported; a failed
  // open shows up here too.
  if (!out.flush()) throw ArtError(path.string() + ": cannot be written");
}

// All the art is read and the title drawn before the first output is written, so a fault in the
// art leaves earlier outputs untouched.
void make_pictures_from(const std::map<std::string, std::string>& options) {
  const auto tiles = make_pictures::read_glyph_art_file(options.at("--tiles"), kTileFormat);
  const auto items = make_pictures::read_glyph_art_file(options.at("--items"), kItemFormat);
  const make_pictures::GlyphTables glyphs{tiles, items};
  platform::Framebuffer title;
  make_pictures::draw_title_file(options.at("--title"), glyphs, title);

  const std::filesystem::path work = options.at("--work");
  std::filesystem::create_directories(work);
  write_file(work / "title", title.bits());
  write_file(work / "back.fnt", tiles);
  write_file(work / "item.fnt", items);
  // Gets the same bytes as the three files above, so the built-in pictures and those in the work
  // folder agree.
  make_pictures::write_bundled_source(options.at("--source"), {title.bits(), tiles, items});
  if (options.contains("--preview")) {
    make_pictures::write_previews(options.at("--preview"), title, glyphs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Options are read inside the try as well, so a missing one is reported like a fault in the
    // art, with exit status 1.
    make_pictures_from(read_options(argc, argv));
  } catch (const ArtError& error) {
    std::cerr << "make_pictures: " << error.what() << "\n";
    return 1;
  } catch (const std::filesystem::filesystem_error& error) {
    std::cerr << "make_pictures: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
