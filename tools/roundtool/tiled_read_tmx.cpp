// Tiled's XML map (.tmx), read into a TiledMap with pugixml.
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "tiled_map.h"
#include "tool_error.h"

namespace roundtool {
namespace {

[[noreturn]] void refuse(const std::string& place, const std::string& reason) {
  throw ToolError(place + ": " + reason);
}

long long whole_or_minus_one(const pugi::xml_node& node, const char* name) {
  const std::string text = node.attribute(name).value();
  long long value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 1000000) return -1;
  return value;
}

std::string line_place(std::span<const std::uint8_t> bytes, std::ptrdiff_t offset) {
  const auto end = bytes.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(bytes.size()));
  return "line " + std::to_string(1 + std::count(bytes.begin(), end, '\n'));
}

std::uint32_t tile_id(const pugi::xml_node& node, const char* name, const std::string& place) {
  const std::string text = node.attribute(name).value();
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    refuse(place, "\"" + text + "\" is not a tile id");
  }
  return id;
}

std::optional<double> number_at(const pugi::xml_attribute& attribute) {
  const std::string text = attribute.value();
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (*end != '\0') return std::nullopt;
  return value;
}

TileData tile_data(const pugi::xml_node& layer, const std::string& place) {
  const pugi::xml_node data = layer.child("data");
  if (!data) refuse(place, "a tile layer without <data>");
  if (data.child("chunk")) refuse(place, "a layer of chunks, as an infinite map holds");
  TileData read;
  read.encoding = data.attribute("encoding").value();
  read.compression = data.attribute("compression").value();
  read.text = data.text().get();
  if (read.encoding.empty()) {
    read.listed = true;
    int index = 0;
    for (const pugi::xml_node& tile : data.children("tile")) {
      read.ids.push_back(tile.attribute("gid") ? tile_id(tile, "gid", place + ", tile " + std::to_string(index)) : 0);
      ++index;
    }
  }
  return read;
}

TiledObject object_of(const pugi::xml_node& object) {
  TiledObject read;
  read.id = object.attribute("id") ? object.attribute("id").value() : "without id";
  if (object.attribute("gid")) read.gid = tile_id(object, "gid", "object " + read.id);
  // Tiled leaves out a position of 0.
  read.x = object.attribute("x") ? number_at(object.attribute("x")) : 0.0;
  read.y = object.attribute("y") ? number_at(object.attribute("y")) : 0.0;
  read.x_text = object.attribute("x") ? object.attribute("x").value() : "0";
  read.y_text = object.attribute("y") ? object.attribute("y").value() : "0";
  read.kind = object.attribute("type").value();
  if (read.kind.empty()) read.kind = object.attribute("class").value();
  for (const pugi::xml_node& property : object.child("properties").children("property")) {
    const pugi::xml_attribute value = property.attribute("value");
    read.properties.push_back({property.attribute("name").value(),
                               value ? value.value() : property.text().get(), true});
  }
  return read;
}

TiledLayer layer_of(const pugi::xml_node& node) {
  TiledLayer read;
  read.name = node.attribute("name").value();
  const std::string element = node.name();
  if (element == "layer") {
    read.kind = LayerKind::kTiles;
    read.data = tile_data(node, "layer \"" + read.name + "\"");
  } else if (element == "objectgroup") {
    read.kind = LayerKind::kObjects;
    for (const pugi::xml_node& object : node.children("object")) read.objects.push_back(object_of(object));
  }
  return read;
}

}  // namespace

TiledMap read_tmx(std::span<const std::uint8_t> bytes) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
  if (!parsed) refuse(line_place(bytes, parsed.offset), std::string("not XML: ") + parsed.description());
  const pugi::xml_node root = document.child("map");
  if (!root) refuse("the document", "no <map> element");
  TiledMap map;
  map.orientation = root.attribute("orientation").value();
  map.width = whole_or_minus_one(root, "width");
  map.height = whole_or_minus_one(root, "height");
  map.tile_width = whole_or_minus_one(root, "tilewidth");
  map.tile_height = whole_or_minus_one(root, "tileheight");
  map.infinite = std::string(root.attribute("infinite").value()) == "1";
  for (const pugi::xml_node& tileset : root.children("tileset")) {
    map.tilesets.push_back({tileset.attribute("name").value(), tile_id(tileset, "firstgid", "a tileset's firstgid"),
                            tileset.attribute("source").value()});
  }
  if (map.infinite) return map;
  for (const pugi::xml_node& node : root.children()) {
    const std::string element = node.name();
    if (element == "layer" || element == "objectgroup") map.layers.push_back(layer_of(node));
  }
  return map;
}

}  // namespace roundtool
