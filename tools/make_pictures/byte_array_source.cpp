/*
 * Generates a C++ source that embeds the picture files: three constexpr byte arrays in an unnamed
 * namespace, then the accessor functions that return spans over them. All the text goes through
 * one output stream, and failure is looked for once, at the end.
 */
#include "byte_array_source.h"

#include <fstream>
#include <string_view>

#include "glyph_art.h"

namespace make_pictures {
namespace {

constexpr int kBytesPerLine = 16;

// Each byte becomes two hex digits, high half first: 0xA5 is written as " 0xa5,". A line break
// comes before bytes 0, 16, 32 and so on.
void write_array(std::ostream& out, std::string_view name, std::span<const std::uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  out << "constexpr std::uint8_t " << name << "[" << bytes.size() << "] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out << (i % kBytesPerLine == 0 ? "\n   " : "") << " 0x" << kHex[bytes[i] >> 4]
        << kHex[bytes[i] & 0xF] << ",";
  }
  out << "\n};\n\n";
}

}  // namespace

void write_bundled_source(const std::filesystem::path& path, const PictureFiles& files) {
  std::ofstream out(path, std::ios::binary);
  out << "// Written by make_pictures from the text art in assets/; edit those instead.\n"
         "#include \"pictures/bundled_pictures.h\"\n\n"
         "namespace pictures {\nnamespace {\n\n";
  write_array(out, "kTitle", files.title);
  write_array(out, "kBack", files.back);
  write_array(out, "kItem", files.item);
  out << "}  // namespace\n\n"
         "std::span<const std::uint8_t> bundled_title() { return kTitle; }\n"
         "std::span<const std::uint8_t> bundled_back() { return kBack; }\n"
         "std::span<const std::uint8_t> bundled_item() { return kItem; }\n\n"
         "}  // namespace pictures\n";
  // Stream errors stick, so this one test also catches a failed open or an earlier failed write.
  if (!out.flush()) throw ArtError(path.string() + ": cannot be written");
}

}  // namespace make_pictures
