// A tile layer's data as Tiled writes it: CSV, or base64 of little-endian
// 32-bit ids, plain or compressed with zlib or gzip.
#include <zlib.h>

#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "tiled_map.h"
#include "tool_error.h"

namespace roundtool {
namespace {

constexpr std::size_t kIdBytes = 4;

std::string count_text(std::size_t count) { return std::to_string(count) + (count == 1 ? " tile" : " tiles"); }

[[noreturn]] void wrong_count(std::size_t got, std::size_t count) {
  throw ToolError("the data holds " + count_text(got) + ", not " + std::to_string(count));
}

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::vector<std::uint32_t> csv_ids(const std::string& text, std::size_t count) {
  std::vector<std::uint32_t> ids;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_space(text[at])) ++at;
    if (at == text.size()) break;
    std::size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    std::size_t last = end;
    while (last > at && is_space(text[last - 1])) --last;
    std::uint32_t id = 0;
    const auto [stop, error] = std::from_chars(text.data() + at, text.data() + last, id);
    if (error != std::errc() || stop != text.data() + last || last == at) {
      throw ToolError("the CSV data holds " + quoted_string(text.substr(at, std::min<std::size_t>(last - at, 20))) +
                      ", not a tile id");
    }
    if (ids.size() == count) wrong_count(count + 1, count);
    ids.push_back(id);
    at = end + 1;
  }
  if (ids.size() != count) wrong_count(ids.size(), count);
  return ids;
}

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::vector<std::uint8_t> base64_bytes(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  unsigned bits = 0;
  int held = 0;
  bool padded = false;
  for (char c : text) {
    if (is_space(c)) continue;
    if (c == '=') {
      padded = true;
      continue;
    }
    const int value = base64_value(c);
    if (value < 0 || padded) throw ToolError("the data is not base64");
    bits = (bits << 6) | static_cast<unsigned>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> held));
    }
  }
  return bytes;
}

// Inflates into exactly `size` bytes; a stream that ends early or goes on
// past them is refused, so that no input can make it grow without bound
// (a bomb stops one byte past a round's ids).
std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& packed, std::size_t size, bool gzip) {
  z_stream stream{};
  if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK) throw ToolError("zlib cannot start");
  std::vector<std::uint8_t> out(size + 1);
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  const std::size_t got = out.size() - stream.avail_out;
  const std::string reason = stream.msg ? stream.msg : "incomplete";
  inflateEnd(&stream);
  const char* name = gzip ? "gzip" : "zlib";
  if (result == Z_STREAM_END) {
    out.resize(got);
    return out;
  }
  if (got == out.size()) {
    throw ToolError(std::string("the ") + name + " data unpacks to more than a round's " + std::to_string(size / kIdBytes) +
                    " tile ids of 4 bytes");
  }
  throw ToolError(std::string("the ") + name + " data cannot be unpacked (" + reason + ")");
}

std::vector<std::uint32_t> little_endian_ids(const std::vector<std::uint8_t>& bytes, std::size_t count) {
  if (bytes.size() % kIdBytes != 0) {
    throw ToolError("the data holds " + std::to_string(bytes.size()) + " bytes, not whole 4-byte tile ids");
  }
  if (bytes.size() / kIdBytes != count) wrong_count(bytes.size() / kIdBytes, count);
  std::vector<std::uint32_t> ids(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* at = &bytes[i * kIdBytes];
    ids[i] = at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
  }
  return ids;
}

}  // namespace

std::vector<std::uint32_t> decode_tile_data(const TileData& data, std::size_t count) {
  if (data.listed) {
    if (data.ids.size() != count) wrong_count(data.ids.size(), count);
    return data.ids;
  }
  const std::string& encoding = data.encoding;
  const std::string& compression = data.compression;
  const std::string& text = data.text;
  if (encoding == "csv") return csv_ids(text, count);
  if (encoding != "base64") throw ToolError("the data encoding " + quoted_string(encoding) + " is neither csv nor base64");
  if (compression == "zstd") {
    throw ToolError("the data is compressed with zstd, which roundtool does not read "
                    "(choose zlib, gzip or none in Tiled's map properties)");
  }
  std::vector<std::uint8_t> bytes = base64_bytes(text);
  if (compression == "zlib" || compression == "gzip") {
    bytes = inflated(bytes, count * kIdBytes, compression == "gzip");
  } else if (!compression.empty()) {
    throw ToolError("the data compression " + quoted_string(compression) + " is none of zlib, gzip or zstd");
  }
  return little_endian_ids(bytes, count);
}

}  // namespace roundtool
