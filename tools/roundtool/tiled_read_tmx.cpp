// Tiled's XML map (.tmx), read into a TiledMap with pugixml.
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tiled_map.h"
#include "tool_error.h"

namespace roundtool {
namespace {

// As the JSON reader's limits for a map: a round's map holds a few hundred
// elements and nests seven deep (a tileset's tile's objects' properties);
// past either the document is refused before memory goes to it.
constexpr std::size_t kMostMarks = 100'000;  // elements and attributes
constexpr std::size_t kDeepestNesting = 16;

long long whole_or_minus_one(const pugi::xml_node& node, const char* name) {
  const std::string text = node.attribute(name).value();
  long long value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 1000000) return -1;
  return value;
}

PlaceText line_place(std::span<const std::uint8_t> bytes, std::ptrdiff_t offset) {
  return [bytes, offset] {
    const auto end = bytes.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(bytes.size()));
    return "line " + std::to_string(1 + std::count(bytes.begin(), end, '\n'));
  };
}

// Each element's start and each attribute's "=" counted before the
// document is parsed, so that no input builds more than the limit's nodes
// (a "=" in text counts too, which a real map's few do not bring near it).
void count_marks(std::span<const std::uint8_t> bytes) {
  std::size_t marks = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const std::uint8_t byte = bytes[at];
    const bool element = byte == '<' && at + 1 < bytes.size() && bytes[at + 1] != '/' && bytes[at + 1] != '!' &&
                         bytes[at + 1] != '?';
    if ((element || byte == '=') && ++marks > kMostMarks) {
      refuse(line_place(bytes, static_cast<std::ptrdiff_t>(at)),
             "more than the " + std::to_string(kMostMarks) + " elements and attributes a map's document may hold");
    }
  }
}

// Tiled (Qt's XML reader) refuses an element that gives one attribute
// twice; pugixml would keep both and answer with the first.
void refuse_repeated_attribute(const pugi::xml_node& element, std::span<const std::uint8_t> bytes) {
  std::vector<std::string_view> names;
  for (const pugi::xml_attribute& attribute : element.attributes()) names.emplace_back(attribute.name());
  std::sort(names.begin(), names.end());
  const auto twice = std::adjacent_find(names.begin(), names.end());
  if (twice != names.end()) {
    refuse(line_place(bytes, element.offset_debug()), "not XML: the attribute " + quoted_string(*twice) + " appears twice");
  }
}

// Every element in document order, without recursion: a deep document
// costs no stack.
void check_elements(const pugi::xml_document& document, std::span<const std::uint8_t> bytes) {
  pugi::xml_node node = document.first_child();
  std::size_t depth = 1;
  while (node) {
    if (node.type() == pugi::node_element) {
      if (depth > kDeepestNesting) {
        refuse(line_place(bytes, node.offset_debug()), "elements nested deeper than a map's document has them");
      }
      refuse_repeated_attribute(node, bytes);
    }
    if (node.first_child()) {
      node = node.first_child();
      ++depth;
      continue;
    }
    while (node && !node.next_sibling()) {
      node = node.parent();
      --depth;
    }
    if (node) node = node.next_sibling();
  }
}

std::uint32_t tile_id(const pugi::xml_node& node, const char* name, const PlaceText& place) {
  const std::string text = node.attribute(name).value();
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    refuse(place, quoted_string(text) + " is not a tile id");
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

// An attribute's number as written; `missing` where Tiled leaves it out.
WrittenValue written_at(const pugi::xml_node& node, const char* name, double missing) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return {missing, ""};
  return {number_at(attribute), attribute.value()};
}

TileData tile_data(const pugi::xml_node& layer, const PlaceText& place) {
  const pugi::xml_node data = layer.child("data");
  if (!data) refuse(place, "a tile layer without <data>");
  if (data.child("chunk")) refuse(place, "a layer of chunks, as an infinite map holds");
  TileData read;
  read.encoding = data.attribute("encoding").value();
  read.compression = data.attribute("compression").value();
  read.text = data.text().get();
  if (read.encoding.empty()) {
    read.listed = true;
    std::size_t index = 0;
    for (const pugi::xml_node& tile : data.children("tile")) {
      const PlaceText tile_place = [&place, index] { return place() + ", tile " + std::to_string(index); };
      read.ids.push_back(tile.attribute("gid") ? tile_id(tile, "gid", tile_place) : 0);
      ++index;
    }
  }
  return read;
}

TiledObject object_of(const pugi::xml_node& object) {
  TiledObject read;
  read.id = object.attribute("id").value();
  if (object.attribute("gid")) {
    read.gid = tile_id(object, "gid", [&read] { return "object " + (read.id.empty() ? "without id" : shown(read.id)); });
  }
  // Tiled leaves out a position of 0.
  const WrittenValue x = written_at(object, "x", 0);
  const WrittenValue y = written_at(object, "y", 0);
  read.x = x.value;
  read.y = y.value;
  read.x_text = x.text.empty() ? "0" : x.text;
  read.y_text = y.text.empty() ? "0" : y.text;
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
    read.data = tile_data(node, [&read] { return "layer " + quoted_string(read.name); });
  } else if (element == "objectgroup") {
    read.kind = LayerKind::kObjects;
    for (const pugi::xml_node& object : node.children("object")) read.objects.push_back(object_of(object));
  }
  return read;
}

// The layers of `parent`, those inside groups in their place among them;
// as deep as check_elements lets a document nest.
void read_layers(const pugi::xml_node& parent, TiledMap& map) {
  for (const pugi::xml_node& node : parent.children()) {
    const std::string element = node.name();
    if (element == "layer" || element == "objectgroup") map.layers.push_back(layer_of(node));
    if (element != "group") continue;
    check_group(node.attribute("name").value(), {written_at(node, "offsetx", 0), written_at(node, "offsety", 0)},
                {written_at(node, "parallaxx", 1), written_at(node, "parallaxy", 1)});
    read_layers(node, map);
  }
}

}  // namespace

TiledMap read_tmx(std::span<const std::uint8_t> bytes) {
  count_marks(bytes);
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
  if (!parsed) refuse(line_place(bytes, parsed.offset), std::string("not XML: ") + parsed.description());
  check_elements(document, bytes);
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
    map.tilesets.push_back({tileset.attribute("name").value(), tile_id(tileset, "firstgid", [] {
                              return std::string("a tileset's firstgid");
                            }),
                            tileset.attribute("source").value()});
  }
  if (map.infinite) return map;
  read_layers(root, map);
  return map;
}

}  // namespace roundtool
