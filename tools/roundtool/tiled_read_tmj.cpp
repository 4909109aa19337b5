// Tiled's JSON map (.tmj), read into a TiledMap.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "json_document.h"
#include "tiled_map.h"
#include "tool_error.h"

namespace roundtool {
namespace {

using nlohmann::json;

using Number = WrittenValue;

Number number_of(const json& value) {
  if (value.is_number_unsigned()) return {static_cast<double>(value.get<std::uint64_t>()), value.dump()};
  if (value.is_number_integer()) return {static_cast<double>(value.get<std::int64_t>()), value.dump()};
  const WrittenNumber written = written_number(value);
  if (!written.text.empty()) return {std::strtod(written.text.c_str(), nullptr), written.text};
  return {std::nullopt, value.dump()};
}

// A whole number the map gives for `key`, or -1 when it gives none; the
// refusals then tell the size that is not a round's.
long long whole_or_minus_one(const json& object, const char* key) {
  const auto at = object.find(key);
  if (at == object.end() || !at->is_number_unsigned()) return -1;
  const std::uint64_t value = at->get<std::uint64_t>();
  return value > 1000000 ? -1 : static_cast<long long>(value);
}

std::string text_or_empty(const json& object, const char* key) {
  const auto at = object.find(key);
  return at != object.end() && at->is_string() ? at->get<std::string>() : std::string();
}

const json& array_or_empty(const json& object, const char* key, const PlaceText& place) {
  static const json kEmpty = json::array();
  const auto at = object.find(key);
  if (at == object.end()) return kEmpty;
  if (!at->is_array()) refuse(place, std::string("\"") + key + "\" is not an array");
  return *at;
}

// The place of a member or an element of the value at `place`.
PlaceText member(const PlaceText& place, const char* key) {
  return [&place, key] { return place() + "." + key; };
}
PlaceText element(const PlaceText& place, std::size_t index) {
  return [&place, index] { return place() + "[" + std::to_string(index) + "]"; };
}

std::uint32_t tile_id(const json& value, const PlaceText& place) {
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > 0xFFFFFFFFu) {
    refuse(place, number_of(value).text + " is not a tile id");
  }
  return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

TileData tile_data(const json& layer, const PlaceText& place) {
  TileData data;
  const auto at = layer.find("data");
  if (at == layer.end()) refuse(place, "a tile layer without \"data\"");
  const PlaceText data_place = member(place, "data");
  if (at->is_array()) {
    data.listed = true;
    for (std::size_t i = 0; i < at->size(); ++i) data.ids.push_back(tile_id((*at)[i], element(data_place, i)));
    return data;
  }
  if (!at->is_string()) refuse(data_place, "neither an array nor a string");
  data.text = at->get<std::string>();
  data.encoding = text_or_empty(layer, "encoding");
  if (data.encoding.empty()) data.encoding = "csv";
  data.compression = text_or_empty(layer, "compression");
  return data;
}

TiledProperty property_of(const json& property) {
  TiledProperty read;
  read.name = text_or_empty(property, "name");
  const auto value = property.find("value");
  if (value == property.end()) return read;
  if (value->is_string()) {
    read.text = value->get<std::string>();
  } else {
    read.text = number_of(*value).text;
    read.number = true;
  }
  return read;
}

TiledObject object_of(const json& object, const PlaceText& place) {
  if (!object.is_object()) refuse(place, "not an object");
  TiledObject read;
  const auto id = object.find("id");
  if (id != object.end()) read.id = number_of(*id).text;
  if (const auto gid = object.find("gid"); gid != object.end()) read.gid = tile_id(*gid, member(place, "gid"));
  if (const auto x = object.find("x"); x != object.end()) {
    const Number number = number_of(*x);
    read.x = number.value;
    read.x_text = number.text;
  }
  if (const auto y = object.find("y"); y != object.end()) {
    const Number number = number_of(*y);
    read.y = number.value;
    read.y_text = number.text;
  }
  read.kind = text_or_empty(object, "type");
  if (read.kind.empty()) read.kind = text_or_empty(object, "class");
  for (const json& property : array_or_empty(object, "properties", member(place, "properties"))) {
    if (property.is_object()) read.properties.push_back(property_of(property));
  }
  return read;
}

TiledLayer layer_of(const json& layer, const PlaceText& place) {
  TiledLayer read;
  read.name = text_or_empty(layer, "name");
  const std::string type = text_or_empty(layer, "type");
  if (type == "tilelayer") {
    read.kind = LayerKind::kTiles;
    if (layer.contains("chunks")) refuse(place, "a layer of chunks, as an infinite map holds");
    read.data = tile_data(layer, place);
  } else if (type == "objectgroup") {
    read.kind = LayerKind::kObjects;
    const PlaceText objects_place = member(place, "objects");
    const json& objects = array_or_empty(layer, "objects", objects_place);
    for (std::size_t i = 0; i < objects.size(); ++i) read.objects.push_back(object_of(objects[i], element(objects_place, i)));
  }
  return read;
}

TiledTileset tileset_of(const json& tileset, const PlaceText& place) {
  if (!tileset.is_object()) refuse(place, "not an object");
  TiledTileset read;
  const auto first = tileset.find("firstgid");
  if (first == tileset.end()) refuse(place, "no \"firstgid\"");
  read.first_id = tile_id(*first, member(place, "firstgid"));
  read.name = text_or_empty(tileset, "name");
  read.source = text_or_empty(tileset, "source");
  return read;
}

// A number the group gives for `key`, `missing` when it gives none.
Number number_or(const json& group, const char* key, double missing) {
  const auto at = group.find(key);
  if (at == group.end()) return {missing, ""};
  return number_of(*at);
}

// The layers of `layers`, those inside groups in their place among them.
void read_layers(const json& layers, const PlaceText& place, TiledMap& map) {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const json& layer = layers[i];
    const PlaceText at = element(place, i);
    if (!layer.is_object()) refuse(at, "not an object");
    if (text_or_empty(layer, "type") != "group") {
      map.layers.push_back(layer_of(layer, at));
      continue;
    }
    check_group(text_or_empty(layer, "name"), {number_or(layer, "offsetx", 0), number_or(layer, "offsety", 0)},
                {number_or(layer, "parallaxx", 1), number_or(layer, "parallaxy", 1)});
    const PlaceText inner = member(at, "layers");
    read_layers(array_or_empty(layer, "layers", inner), inner, map);
  }
}

}  // namespace

TiledMap read_tmj(const json& document) {
  if (!document.is_object()) throw ToolError("the document: not a Tiled map object");
  TiledMap map;
  map.orientation = text_or_empty(document, "orientation");
  map.width = whole_or_minus_one(document, "width");
  map.height = whole_or_minus_one(document, "height");
  map.tile_width = whole_or_minus_one(document, "tilewidth");
  map.tile_height = whole_or_minus_one(document, "tileheight");
  const auto infinite = document.find("infinite");
  map.infinite = infinite != document.end() && *infinite == true;
  const PlaceText tilesets_place = [] { return std::string("tilesets"); };
  const json& tilesets = array_or_empty(document, "tilesets", tilesets_place);
  for (std::size_t i = 0; i < tilesets.size(); ++i) map.tilesets.push_back(tileset_of(tilesets[i], element(tilesets_place, i)));
  // The map's shape is told before any layer's fault.
  if (map.infinite) return map;
  const PlaceText layers_place = [] { return std::string("layers"); };
  read_layers(array_or_empty(document, "layers", layers_place), layers_place, map);
  return map;
}

}  // namespace roundtool
