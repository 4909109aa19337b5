// The cells of a Tiled map: the tile layer "back" and the item and bridge
// objects, with every refusal naming its place.
#include <charconv>
#include <cmath>
#include <string>

#include "tiled_map.h"
#include "tool_error.h"

namespace roundtool {
namespace {

using rounds::RoundCell;
using rounds::RoundData;

// Tiled keeps flips and rotations in the top bits of a tile id.
constexpr std::uint32_t kFlipBits = 0xF0000000u;

void check_map_shape(const TiledMap& map) {
  if (map.orientation != "orthogonal") refuse("the map", "orientation " + quoted_string(map.orientation) + ", not orthogonal");
  if (map.infinite) refuse("the map", "an infinite map; a round is 19 x 7 tiles (Map > Map Properties > Infinite)");
  if (map.width != rounds::kColumns || map.height != rounds::kRows) {
    refuse("the map", std::to_string(map.width) + " x " + std::to_string(map.height) + " tiles, not 19 x 7");
  }
  if (map.tile_width != kTiledTileWidth || map.tile_height != kTiledTileHeight) {
    refuse("the map", "tiles of " + std::to_string(map.tile_width) + " x " + std::to_string(map.tile_height) +
                          " pixels, not 32 x 56");
  }
}

// The tileset a tile id belongs to, as Tiled finds it: the one with the
// highest first id not above it.
const TiledTileset* tileset_of(const TiledMap& map, std::uint32_t gid) {
  const TiledTileset* found = nullptr;
  for (const TiledTileset& tileset : map.tilesets) {
    if (tileset.first_id <= gid && (!found || tileset.first_id > found->first_id)) found = &tileset;
  }
  return found;
}

// The code (0..255) of tile id `gid` in the tileset named `wanted`.
std::uint8_t code_of(const TiledMap& map, std::uint32_t gid, const char* wanted, const PlaceText& place) {
  if (gid & kFlipBits) refuse(place, "tile id " + std::to_string(gid) + " is flipped or rotated");
  const TiledTileset* tileset = tileset_of(map, gid);
  if (!tileset) refuse(place, "tile id " + std::to_string(gid) + " is in no tileset");
  const std::string id = "tile id " + std::to_string(gid);
  if (!tileset->source.empty()) {
    refuse(place, id + " is in the external tileset " + quoted_string(tileset->source) + ", which is not read (embed it in the map)");
  }
  if (tileset->name != wanted) {
    refuse(place, id + " is in the tileset " + quoted_string(tileset->name) + ", an unknown tileset (expected " + quoted_string(wanted) + ")");
  }
  const std::uint32_t code = gid - tileset->first_id;
  if (code >= kTilesetCodes) {
    refuse(place, "tile id " + std::to_string(gid) + " is tile " + std::to_string(code) + " of the tileset " +
                      quoted_string(wanted) + ", which has 256 tiles");
  }
  return static_cast<std::uint8_t>(code);
}

const TiledLayer& back_layer(const TiledMap& map) {
  const TiledLayer* found = nullptr;
  for (const TiledLayer& layer : map.layers) {
    if (layer.kind != LayerKind::kTiles || layer.name != kBackLayer) continue;
    if (found) refuse("the map", "two tile layers named \"back\"");
    found = &layer;
  }
  if (!found) refuse("the map", "no tile layer named \"back\"");
  return *found;
}

void read_back_layer(const TiledMap& map, RoundData& cells) {
  const TiledLayer& layer = back_layer(map);
  std::vector<std::uint32_t> gids;
  try {
    gids = decode_tile_data(layer.data, rounds::kRows * rounds::kColumns);
  } catch (const ToolError& error) {
    refuse("layer \"back\"", error.what());
  }
  for (int r = 0; r < rounds::kRows; ++r) {
    for (int c = 0; c < rounds::kColumns; ++c) {
      const std::uint32_t gid = gids[static_cast<std::size_t>(r * rounds::kColumns + c)];
      const PlaceText place = [r, c] {
        return "layer \"back\", row " + std::to_string(r) + ", column " + std::to_string(c);
      };
      // An erased tile is the blank tile.
      cells[r][c].back = gid == 0 ? 0 : code_of(map, gid, kBackTileset, place);
    }
  }
}

struct Place {
  int row;
  int column;
};

PlaceText object_place(const TiledLayer& layer, const TiledObject& object) {
  return [&layer, &object] {
    return "layer " + quoted_string(layer.name) + ", object " + (object.id.empty() ? "without id" : shown(object.id));
  };
}

// The cell whose grid point (32 column, 56 row + 32) the object stands on.
Place grid_place(const TiledObject& object, const PlaceText& place) {
  if (!object.x || !object.y) refuse(place, "no position");
  const double x = *object.x;
  const double y = *object.y - kObjectYInCell;
  const double column = x / kTiledTileWidth;
  const double row = y / kTiledTileHeight;
  const bool on_grid = std::isfinite(column) && std::isfinite(row) && column == std::floor(column) &&
                       row == std::floor(row) && column >= 0 && column < rounds::kColumns && row >= 0 &&
                       row < rounds::kRows;
  if (!on_grid) {
    refuse(place, "at (" + shown(object.x_text) + ", " + shown(object.y_text) +
                      "), off the grid (x = 32 column, y = 56 row + 32, within 19 x 7 cells)");
  }
  return {static_cast<int>(row), static_cast<int>(column)};
}

// A property's value, 0 when it is not there.
std::uint8_t byte_property(const TiledObject& object, const char* name, const PlaceText& place) {
  const TiledProperty* found = nullptr;
  for (const TiledProperty& property : object.properties) {
    if (property.name != name) continue;
    if (found) refuse(place, "the property " + quoted_string(name) + " appears twice");
    found = &property;
  }
  if (!found) return 0;
  const std::string& text = found->text;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || error != std::errc() || end != text.data() + text.size() || value > 255) {
    const PlaceText property_place = [&place, name] { return place() + ", property " + name; };
    refuse(property_place, (found->number ? shown(text) : quoted_string(text)) + " is outside 0..255");
  }
  return static_cast<std::uint8_t>(value);
}

// What an object stands for: its type or class, else an item when it
// shows a tile, else a bridge in the layer "bridges". Other objects are
// the user's own and are left out.
std::string kind_of(const TiledLayer& layer, const TiledObject& object) {
  if (!object.kind.empty()) return object.kind;
  if (object.gid) return kItemKind;
  return layer.name == kBridgesLayer ? kBridgeKind : "";
}

// The object that first took a cell, named only if a second one comes.
struct Owner {
  const TiledLayer* layer = nullptr;
  const TiledObject* object = nullptr;
};
using Owners = Owner[rounds::kRows][rounds::kColumns];

class ObjectReader {
 public:
  ObjectReader(const TiledMap& map, RoundData& cells) : map_(map), cells_(cells) {}

  void read(const TiledLayer& layer, const TiledObject& object) {
    const std::string kind = kind_of(layer, object);
    if (kind == kItemKind) read_item(layer, object);
    if (kind == kBridgeKind) read_bridge(layer, object);
  }

 private:
  RoundCell& claim(Owners& owners, const Place& at, const TiledLayer& layer, const TiledObject& object,
                   const char* what) {
    Owner& owner = owners[at.row][at.column];
    if (owner.object) {
      refuse(object_place(layer, object), std::string("a second ") + what + " in row " + std::to_string(at.row) +
                                              ", column " + std::to_string(at.column) + " (the first is " +
                                              object_place(*owner.layer, *owner.object)() + ")");
    }
    owner = {&layer, &object};
    return cells_[at.row][at.column];
  }

  void read_item(const TiledLayer& layer, const TiledObject& object) {
    const PlaceText place = object_place(layer, object);
    if (!object.gid) refuse(place, "an item object shows no tile of the tileset \"items\"");
    const Place at = grid_place(object, place);
    const std::uint8_t code = code_of(map_, *object.gid, kItemsTileset, place);
    RoundCell& cell = claim(item_owners_, at, layer, object, "item");
    cell.item = code;
    cell.itemmove = byte_property(object, "itemmove", place);
    cell.speed = byte_property(object, "speed", place);
    cell.enuge = byte_property(object, "enuge", place);
    cell.amount = byte_property(object, "amount", place);
  }

  void read_bridge(const TiledLayer& layer, const TiledObject& object) {
    const PlaceText place = object_place(layer, object);
    const Place at = grid_place(object, place);
    claim(bridge_owners_, at, layer, object, "bridge").backmove = byte_property(object, "backmove", place);
  }

  const TiledMap& map_;
  RoundData& cells_;
  Owners item_owners_{};
  Owners bridge_owners_{};
};

bool is_exactly(const WrittenValue& written, double value) { return written.value && *written.value == value; }

std::string pair_text(const WrittenPair& pair, const char* missing) {
  const auto text = [missing](const WrittenValue& v) { return v.text.empty() ? std::string(missing) : shown(v.text); };
  return "(" + text(pair.x) + ", " + text(pair.y) + ")";
}

}  // namespace

void check_group(const std::string& name, const WrittenPair& offset, const WrittenPair& parallax) {
  const PlaceText place = [&name] { return "group " + quoted_string(name); };
  const char* off_grid = ", which would move its layers off the grid (x = 32 column, y = 56 row + 32)";
  if (!is_exactly(offset.x, 0) || !is_exactly(offset.y, 0)) {
    refuse(place, "an offset of " + pair_text(offset, "0") + off_grid);
  }
  if (!is_exactly(parallax.x, 1) || !is_exactly(parallax.y, 1)) {
    refuse(place, "a parallax factor of " + pair_text(parallax, "1") + off_grid);
  }
}

RoundData round_of_map(const TiledMap& map) {
  check_map_shape(map);
  RoundData cells{};
  read_back_layer(map, cells);
  ObjectReader objects(map, cells);
  for (const TiledLayer& layer : map.layers) {
    for (const TiledObject& object : layer.objects) objects.read(layer, object);
  }
  return cells;
}

}  // namespace roundtool
