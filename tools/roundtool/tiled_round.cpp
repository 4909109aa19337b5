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

[[noreturn]] void refuse(const std::string& place, const std::string& reason) {
  throw ToolError(place + ": " + reason);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

void check_map_shape(const TiledMap& map) {
  if (map.orientation != "orthogonal") refuse("the map", "orientation " + quoted(map.orientation) + ", not orthogonal");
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
std::uint8_t code_of(const TiledMap& map, std::uint32_t gid, const char* wanted, const std::string& place) {
  if (gid & kFlipBits) refuse(place, "tile id " + std::to_string(gid) + " is flipped or rotated");
  const TiledTileset* tileset = tileset_of(map, gid);
  if (!tileset) refuse(place, "tile id " + std::to_string(gid) + " is in no tileset");
  const std::string id = "tile id " + std::to_string(gid);
  if (!tileset->source.empty()) {
    refuse(place, id + " is in the external tileset " + quoted(tileset->source) + ", which is not read (embed it in the map)");
  }
  if (tileset->name != wanted) {
    refuse(place, id + " is in the tileset " + quoted(tileset->name) + ", an unknown tileset (expected " + quoted(wanted) + ")");
  }
  const std::uint32_t code = gid - tileset->first_id;
  if (code >= kTilesetCodes) {
    refuse(place, "tile id " + std::to_string(gid) + " is tile " + std::to_string(code) + " of the tileset " +
                      quoted(wanted) + ", which has 256 tiles");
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
      const std::string place = "layer \"back\", row " + std::to_string(r) + ", column " + std::to_string(c);
      // An erased tile is the blank tile.
      cells[r][c].back = gid == 0 ? 0 : code_of(map, gid, kBackTileset, place);
    }
  }
}

struct Place {
  int row;
  int column;
};

std::string object_place(const TiledLayer& layer, const TiledObject& object) {
  return "layer " + quoted(layer.name) + ", object " + object.id;
}

// The cell whose grid point (32 column, 56 row + 32) the object stands on.
Place grid_place(const TiledObject& object, const std::string& place) {
  if (!object.x || !object.y) refuse(place, "no position");
  const double x = *object.x;
  const double y = *object.y - kObjectYInCell;
  const double column = x / kTiledTileWidth;
  const double row = y / kTiledTileHeight;
  const bool on_grid = std::isfinite(column) && std::isfinite(row) && column == std::floor(column) &&
                       row == std::floor(row) && column >= 0 && column < rounds::kColumns && row >= 0 &&
                       row < rounds::kRows;
  if (!on_grid) {
    refuse(place, "at (" + object.x_text + ", " + object.y_text +
                      "), off the grid (x = 32 column, y = 56 row + 32, within 19 x 7 cells)");
  }
  return {static_cast<int>(row), static_cast<int>(column)};
}

// A property's value, 0 when it is not there.
std::uint8_t byte_property(const TiledObject& object, const char* name, const std::string& place) {
  const TiledProperty* found = nullptr;
  for (const TiledProperty& property : object.properties) {
    if (property.name != name) continue;
    if (found) refuse(place, "the property " + quoted(name) + " appears twice");
    found = &property;
  }
  if (!found) return 0;
  const std::string& text = found->text;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  const std::string shown = found->number ? text : quoted(text);
  if (!digits || error != std::errc() || end != text.data() + text.size() || value > 255) {
    refuse(place + ", property " + name, shown + " is outside 0..255");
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

class ObjectReader {
 public:
  ObjectReader(const TiledMap& map, RoundData& cells) : map_(map), cells_(cells) {}

  void read(const TiledLayer& layer, const TiledObject& object) {
    const std::string kind = kind_of(layer, object);
    if (kind == kItemKind) read_item(layer, object);
    if (kind == kBridgeKind) read_bridge(layer, object);
  }

 private:
  RoundCell& claim(std::string (&owners)[rounds::kRows][rounds::kColumns], const Place& at, const std::string& place,
                   const char* what) {
    std::string& owner = owners[at.row][at.column];
    if (!owner.empty()) {
      refuse(place, std::string("a second ") + what + " in row " + std::to_string(at.row) + ", column " +
                        std::to_string(at.column) + " (the first is " + owner + ")");
    }
    owner = place;
    return cells_[at.row][at.column];
  }

  void read_item(const TiledLayer& layer, const TiledObject& object) {
    const std::string place = object_place(layer, object);
    if (!object.gid) refuse(place, "an item object shows no tile of the tileset \"items\"");
    const Place at = grid_place(object, place);
    const std::uint8_t code = code_of(map_, *object.gid, kItemsTileset, place);
    RoundCell& cell = claim(item_owners_, at, place, "item");
    cell.item = code;
    cell.itemmove = byte_property(object, "itemmove", place);
    cell.speed = byte_property(object, "speed", place);
    cell.enuge = byte_property(object, "enuge", place);
    cell.amount = byte_property(object, "amount", place);
  }

  void read_bridge(const TiledLayer& layer, const TiledObject& object) {
    const std::string place = object_place(layer, object);
    const Place at = grid_place(object, place);
    claim(bridge_owners_, at, place, "bridge").backmove = byte_property(object, "backmove", place);
  }

  const TiledMap& map_;
  RoundData& cells_;
  std::string item_owners_[rounds::kRows][rounds::kColumns];
  std::string bridge_owners_[rounds::kRows][rounds::kColumns];
};

}  // namespace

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
