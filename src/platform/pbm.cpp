#include "platform/pbm.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace platform {

bool write_pbm(const std::string& path, const Framebuffer& screen) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P4\n%d %d\n", kScreenWidth, kScreenHeight);
  std::vector<std::uint8_t> inverted(screen.bits().begin(), screen.bits().end());
  for (auto& byte : inverted) byte = static_cast<std::uint8_t>(~byte);
  const bool wrote = std::fwrite(inverted.data(), 1, inverted.size(), f) == inverted.size();
  return std::fclose(f) == 0 && wrote;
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
