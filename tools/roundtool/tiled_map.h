// A round as a Tiled map, and back.
//
// The map has 19 x 7 orthogonal tiles of 32 x 56 pixels: one cell's whole
// column of pictures (upper block 32, tile line 8, lower block 16), so map
// pixel (0, 0) is screen (16, -14). Its layers:
//   back     a tile layer; tile id = the "back" tileset's first id + the
//            cell's tile code
//   items    tile objects from the "items" tileset, one for each cell with
//            any non-zero item field, at (32 column, 56 row + 32), with
//            integer properties itemmove, speed, enuge and amount
//   bridges  hidden; an object for each cell whose backmove is non-zero,
//            over its tile line, with the integer property backmove
// A map may keep any of them in group layers (Layer > Group Layers).
// Both readers (Tiled's JSON and TMX) fill the same TiledMap, which
// round_of_map() turns into cells, refusing what no round can be.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "round/round_file.h"

namespace roundtool {

inline constexpr int kTiledTileWidth = 32;
inline constexpr int kTiledTileHeight = 56;
inline constexpr int kItemPictureSize = 32;
inline constexpr int kTilesetCodes = 256;
inline constexpr int kTilesetColumns = 16;
// An item object's bottom and a bridge object's top: the top of the tile
// line, under the upper block.
inline constexpr int kObjectYInCell = 32;
inline constexpr int kBridgeObjectHeight = 8;

inline constexpr const char* kBackLayer = "back";
inline constexpr const char* kItemsLayer = "items";
inline constexpr const char* kBridgesLayer = "bridges";
inline constexpr const char* kBackTileset = "back";
inline constexpr const char* kItemsTileset = "items";
inline constexpr const char* kItemKind = "item";
inline constexpr const char* kBridgeKind = "bridge";
inline constexpr std::uint32_t kBackFirstId = 1;
inline constexpr std::uint32_t kItemsFirstId = kBackFirstId + kTilesetCodes;

// A property value as it was written: a number's digits, a string's text.
struct TiledProperty {
  std::string name;
  std::string text;
  bool number = false;  // written as a JSON number (TMX: always true)
};

struct TiledObject {
  std::string id;  // as written, for messages; empty when it has none
  std::optional<std::uint32_t> gid;
  std::optional<double> x;
  std::optional<double> y;
  std::string x_text;
  std::string y_text;
  std::string kind;  // "type" or "class"
  std::vector<TiledProperty> properties;
};

enum class LayerKind { kTiles, kObjects, kOther };

// A tile layer's data as written, unpacked only once the map's size is
// known to be a round's.
struct TileData {
  bool listed = false;               // ids written one by one (a JSON array, TMX <tile> elements)
  std::vector<std::uint32_t> ids;    // those ids
  std::string encoding;              // else "csv" or "base64"
  std::string compression;
  std::string text;
};

struct TiledLayer {
  LayerKind kind = LayerKind::kOther;
  std::string name;
  TileData data;  // tile layers only
  std::vector<TiledObject> objects;
};

struct TiledTileset {
  std::string name;
  std::uint32_t first_id = 0;
  std::string source;  // an external tileset's file, else empty
};

struct TiledMap {
  std::string orientation;
  long long width = 0;
  long long height = 0;
  long long tile_width = 0;
  long long tile_height = 0;
  bool infinite = false;
  std::vector<TiledTileset> tilesets;
  std::vector<TiledLayer> layers;
};

// A number as the map wrote it ("" when it wrote none), and its value
// when it is one.
struct WrittenValue {
  std::optional<double> value;
  std::string text;
};
struct WrittenPair {
  WrittenValue x;
  WrittenValue y;
};

// A group layer's layers are read as if they stood where the group does;
// a group that moves them (an offset other than (0, 0), a parallax factor
// other than (1, 1)) would put them off the round's grid, and is refused
// naming it. Throws ToolError.
void check_group(const std::string& name, const WrittenPair& offset, const WrittenPair& parallax);

// The map file formats of Tiled: JSON (.tmj) and XML (.tmx).
enum class MapFormat { kTmj, kTmx };

// The names of the two tileset pictures, in the map's folder.
inline constexpr const char* kBackPicture = "back-tiles.png";
inline constexpr const char* kItemsPicture = "item-tiles.png";

// The whole map file.
std::string map_text(const rounds::RoundData& cells, MapFormat format);

// The cells the map holds. Throws ToolError naming the place ("layer
// \"back\", row 2, column 5: ...") for anything no round can be.
rounds::RoundData round_of_map(const TiledMap& map);

// The readers; each throws ToolError for a document it cannot read.
TiledMap read_tmj(const nlohmann::json& document);  // as parse_document gives it
TiledMap read_tmx(std::span<const std::uint8_t> bytes);

// The tile ids of a layer's data, row by row, exactly `count` of them:
// listed, or "csv", or "base64" compressed with "", "zlib" or "gzip".
// Throws ToolError.
std::vector<std::uint32_t> decode_tile_data(const TileData& data, std::size_t count);

}  // namespace roundtool
