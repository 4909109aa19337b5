/*
 * Gives a picture's bytes as a table of fixed length, from a file in the assets folder or, where
 * the folder has no such file, from the artwork in the program. Either source may be short: the
 * table starts as zeros and is filled from the front. load_glyph_tables puts two of the tables
 * into the globals of pictures, so it has to run before anything that draws from those.
 */
#include "picture_source.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "pictures/bundled_pictures.h"
#include "pictures/pictures.h"
#include "file_io.h"
#include "tool_error.h"

namespace roundtool {

const PictureFile kTitleFile{"title", pictures::kTitleBytes, pictures::bundled_title};
const PictureFile kBackFile{"back.fnt", pictures::kBackBytes, pictures::bundled_back};
const PictureFile kItemFile{"item.fnt", pictures::kItemBytes, pictures::bundled_item};
const std::array<const PictureFile*, 3> kPictureFiles{&kTitleFile, &kBackFile, &kItemFile};

namespace {

std::vector<std::uint8_t> bundled_table(const PictureFile& file) {
  const std::span<const std::uint8_t> bytes = file.bundled();
  std::vector<std::uint8_t> table(file.limit_bytes, 0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), table.size()), table.begin());
  return table;
}

bool exists_or_dangles(const std::filesystem::path& path) {
  std::error_code ignored;
  // symlink_status does not follow a link, so a link to nothing counts as present and goes on to
  // open_input instead of being replaced by the bundled artwork.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

}  // namespace

std::vector<std::uint8_t> load_picture(const std::filesystem::path& assets, const PictureFile& file) {
  // A mistyped folder would otherwise quietly give the bundled artwork.
  std::error_code ignored;
  if (!std::filesystem::is_directory(assets, ignored)) {
    throw ToolError("the assets folder " + shown(assets.string()) + " is not a folder");
  }
  const std::filesystem::path path = assets / file.name;
  if (!exists_or_dangles(path)) return bundled_table(file);
  // Read as the editor's LoadPicture reads it, from a regular file opened
  // without blocking.
  InputFile input = open_input(path);
  std::vector<std::uint8_t> table(file.limit_bytes, 0);
  const std::optional<std::size_t> got = input.file.read(table);
  // One byte is enough to go on; the rest of the table keeps its zeros.
  if (!got || *got == 0) {
    throw ToolError("cannot read the picture file " + shown(path.string()) + ": no byte can be read from it");
  }
  return table;
}

void load_glyph_tables(const std::filesystem::path& assets) {
  pictures::backimg = load_picture(assets, kBackFile);
  pictures::itemimg = load_picture(assets, kItemFile);
}

}  // namespace roundtool
