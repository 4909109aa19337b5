#include "pictures/pictures.h"

#include <algorithm>

#include "platform/files/file.h"
#include "platform/console/services.h"

namespace pictures {

std::vector<std::uint8_t> backimg;
std::vector<std::uint8_t> itemimg;

void PutFonts(int x, int y, int width, int height, int index, std::span<const std::uint8_t> table) {
  if (width <= 0 || height <= 0 || index < 0) return;
  const std::size_t row_bytes = static_cast<std::size_t>(width) / 8;
  const std::size_t body = row_bytes * height;
  std::vector<std::uint8_t> block(body + 4, 0);
  platform::write_block_header(block, width, height);
  const std::size_t offset = body * index;
  if (offset < table.size()) {
    const std::size_t held = std::min(body, table.size() - offset);
    std::copy_n(table.begin() + offset, held, block.begin() + 4);
  }
  platform::putimage(x, y, block, platform::kCopyPut);
}

bool GlyphFits(std::size_t table_bytes, int width, int height, int index) {
  const std::size_t glyph = static_cast<std::size_t>(width / 8) * height;
  return index >= 0 && (static_cast<std::size_t>(index) + 1) * glyph <= table_bytes;
}

std::optional<std::vector<std::uint8_t>> LoadPicture(const char* name, std::size_t limit) {
  platform::File file = platform::File::open_to_read(name);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> buffer(limit, 0);
  const std::optional<std::size_t> got = file.read(buffer);
  if (!got || *got == 0) return std::nullopt;
  return buffer;
}

}  // namespace pictures
