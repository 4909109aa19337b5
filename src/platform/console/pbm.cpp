#include "platform/console/pbm.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/file.h"

namespace platform {

bool write_pbm(const std::string& path, const Framebuffer& screen) {
  File file = File::create(path);
  if (!file) return false;
  const std::string header =
      "P4\n" + std::to_string(kScreenWidth) + " " + std::to_string(kScreenHeight) + "\n";
  std::vector<std::uint8_t> inverted(screen.bits().begin(), screen.bits().end());
  for (auto& byte : inverted) byte = static_cast<std::uint8_t>(~byte);
  const bool wrote = file.write(header) && file.write(inverted);
  return file.close() && wrote;
}

std::optional<Framebuffer> read_pbm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  in >> magic >> width >> height;
  if (!in || magic != "P4" || width != kScreenWidth || height != kScreenHeight) return std::nullopt;
  in.get();  // the single whitespace byte before the raster
  Framebuffer screen;
  auto bits = screen.bits();
  in.read(reinterpret_cast<char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
  if (in.gcount() != static_cast<std::streamsize>(bits.size())) return std::nullopt;
  for (auto& byte : bits) byte = static_cast<std::uint8_t>(~byte);
  return screen;
}

}  // namespace platform
