// The map file of a round, in Tiled's JSON or TMX: both written from one
// list of layers and objects, so that the two always hold the same map.
#include <string>
#include <utility>
#include <vector>

#include "round_names.h"
#include "tiled_map.h"

namespace roundtool {
namespace {

using rounds::RoundCell;
using rounds::RoundData;

// One map object in a form that belongs to neither format: objects_of fills it, and json_object
// and tmx_object each spell it out, so a new field has to be added to both writers.
struct ObjectSpec {
  int id;
  const char* kind;
  // Set for an item, which Tiled then shows as a picture from the tileset; empty for a bridge,
  // where both writers leave the gid out and Tiled shows a plain rectangle.
  std::optional<std::uint32_t> gid;
  int x;
  int y;
  int width;
  int height;
  std::vector<std::pair<const char*, int>> properties;  // by name, as Tiled sorts them
};

// One nonzero field is enough: a cell with item 0 but speed 3 still becomes an object, since its
// speed would otherwise be missing from the map.
bool has_item(const RoundCell& cell) {
  return (cell.item | cell.itemmove | cell.speed | cell.enuge | cell.amount) != 0;
}

int object_x(int column) { return kTiledTileWidth * column; }
// Items and bridges share this y but hang from it differently: the tilesets are aligned
// bottomleft, so an item's picture stands above the line, while a rectangle extends below it.
int object_y(int row) { return kTiledTileHeight * row + kObjectYInCell; }

// Items first, then bridges, each in file order; ids from 1.
struct MapObjects {
  std::vector<ObjectSpec> items;
  std::vector<ObjectSpec> bridges;
  // Both lists draw from this one counter, so no id repeats across the two layers. After
  // objects_of it is one past the last id used, or 1 for a map without objects, and goes out as
  // nextobjectid.
  int next_id = 1;
};

// A cell can give an object to both lists. If the first cell has an item and a bridge and the
// second only an item, the items get ids 1 and 2 and the bridge gets 3.
MapObjects objects_of(const RoundData& cells) {
  MapObjects objects;
  for (int r = 0; r < rounds::kRows; ++r) {
    for (int c = 0; c < rounds::kColumns; ++c) {
      const RoundCell& cell = cells[r][c];
      if (!has_item(cell)) continue;
      // The gid is the tileset's first id plus the item code, so item 0 is the first tile of the
      // items picture. All four properties are written even when zero.
      objects.items.push_back({objects.next_id++, kItemKind, kItemsFirstId + cell.item, object_x(c), object_y(r),
                               kItemPictureSize, kItemPictureSize,
                               {{"amount", cell.amount}, {"enuge", cell.enuge}, {"itemmove", cell.itemmove},
                                {"speed", cell.speed}}});
    }
  }
  // A second pass, not a branch in the first, because bridge ids have to follow the last item id.
  for (int r = 0; r < rounds::kRows; ++r) {
    for (int c = 0; c < rounds::kColumns; ++c) {
      const RoundCell& cell = cells[r][c];
      if (cell.backmove == 0) continue;
      objects.bridges.push_back({objects.next_id++, kBridgeKind, std::nullopt, object_x(c), object_y(r),
                                 kTiledTileWidth, kBridgeObjectHeight, {{"backmove", cell.backmove}}});
    }
  }
  return objects;
}

// One row of the map a line, so that a line diff shows which rows changed.
std::string csv_rows(const RoundData& cells, const std::string& indent) {
  std::string text;
  for (int r = 0; r < rounds::kRows; ++r) {
    text += indent;
    for (int c = 0; c < rounds::kColumns; ++c) {
      // The comma also ends each row but the last, because the numbers form one list across lines;
      // only the final cell of the map goes without, as a JSON array may not end in a comma.
      const bool last = r + 1 == rounds::kRows && c + 1 == rounds::kColumns;
      // Tiled reads 0 as an empty cell, so the codes are shifted by the tileset's first id and
      // code 0 remains a real tile.
      text += std::to_string(kBackFirstId + cells[r][c].back) + (last ? "" : ",");
    }
    text += "\n";
  }
  return text;
}

// Holds only what differs between the two tilesets; tile width, columns and tile count are the
// same for both and come from the shared constants.
struct TilesetSpec {
  std::uint32_t first_id;
  const char* name;
  int tile_height;
  const char* picture;
};

// tmj_text picks these by index while tmx_text loops over them, so another entry would reach the
// TMX by itself but the JSON only when added there.
constexpr TilesetSpec kTilesets[] = {
    {kBackFirstId, kBackTileset, kTiledTileHeight, kBackPicture},
    {kItemsFirstId, kItemsTileset, kItemPictureSize, kItemsPicture},
};
// The division must leave no remainder, or the last codes would have no row. With 16 rows, the
// image heights are 16 * 56 = 896 for the back tiles and 16 * 32 = 512 for the items.
constexpr int kTilesetRows = kTilesetCodes / kTilesetColumns;
// 16 columns of 32 pixels give 512, the width that tileset_png draws; the two must agree for Tiled
// to cut the picture into the right tiles.
constexpr int kTilesetWidth = kTilesetColumns * kTiledTileWidth;

std::string number(int value) { return std::to_string(value); }

// ----- JSON -----

std::string json_object(const ObjectSpec& object) {
  // Keys go out in alphabetical order, which puts the optional gid first. Strings are inserted
  // without escaping, so kinds and property names must hold no quotes or backslashes.
  std::string text = "{";
  if (object.gid) text += "\"gid\":" + std::to_string(*object.gid) + ",";
  text += "\"height\":" + number(object.height) + ",\"id\":" + number(object.id) + ",\"name\":\"\",\"properties\":[";
  for (std::size_t i = 0; i < object.properties.size(); ++i) {
    const auto& [name, value] = object.properties[i];
    text += std::string(i ? "," : "") + "{\"name\":\"" + name + "\",\"type\":\"int\",\"value\":" + number(value) + "}";
  }
  return text + "],\"rotation\":0,\"type\":\"" + object.kind + "\",\"visible\":true,\"width\":" + number(object.width) +
         ",\"x\":" + number(object.x) + ",\"y\":" + number(object.y) + "}";
}

std::string json_object_layer(int id, const char* name, const std::vector<ObjectSpec>& objects, bool visible) {
  std::string text = "    {\n      \"draworder\": \"topdown\",\n      \"id\": " + number(id) + ",\n      \"name\": \"" +
                     name + "\",\n      \"objects\": [";
  for (std::size_t i = 0; i < objects.size(); ++i) {
    text += std::string(i ? "," : "") + "\n        " + json_object(objects[i]);
  }
  // An empty layer closes its bracket on the same line, as "objects": [], and a filled one on a
  // line of its own.
  text += objects.empty() ? "],\n" : "\n      ],\n";
  // Tiled 1.8.2 draws a JSON layer without its opacity as invisible.
  return text + "      \"opacity\": 1,\n      \"type\": \"objectgroup\",\n      \"visible\": " +
         (visible ? "true" : "false") + ",\n      \"x\": 0,\n      \"y\": 0\n    }";
}

std::string json_tileset(const TilesetSpec& tileset) {
  return "    {\"columns\": " + number(kTilesetColumns) + ", \"firstgid\": " + std::to_string(tileset.first_id) +
         ", \"image\": \"" + tileset.picture + "\", \"imageheight\": " + number(kTilesetRows * tileset.tile_height) +
         ", \"imagewidth\": " + number(kTilesetWidth) + ", \"margin\": 0, \"name\": \"" + tileset.name +
         "\", \"objectalignment\": \"bottomleft\", \"spacing\": 0, \"tilecount\": " + number(kTilesetCodes) +
         ", \"tileheight\": " + number(tileset.tile_height) + ", \"tilewidth\": " + number(kTiledTileWidth) + "}";
}

// The layer ids 1, 2 and 3 and the nextlayerid of 4 are literals here and again in tmx_text;
// adding a layer means changing them in both. Layers are listed from the bottom up, so items are
// drawn over the back tiles.
std::string tmj_text(const RoundData& cells) {
  const MapObjects objects = objects_of(cells);
  std::string text = "{\n  \"compressionlevel\": -1,\n  \"height\": " + number(rounds::kRows) +
                     ",\n  \"infinite\": false,\n  \"layers\": [\n    {\n      \"data\": [\n" +
                     csv_rows(cells, "        ") + "      ],\n      \"height\": " + number(rounds::kRows) +
                     ",\n      \"id\": 1,\n      \"name\": \"" + kBackLayer +
                     "\",\n      \"opacity\": 1,\n      \"type\": \"tilelayer\",\n      \"visible\": true,\n"
                     "      \"width\": " + number(rounds::kColumns) + ",\n      \"x\": 0,\n      \"y\": 0\n    },\n";
  text += json_object_layer(2, kItemsLayer, objects.items, true) + ",\n";
  text += json_object_layer(3, kBridgesLayer, objects.bridges, false) + "\n  ],\n";
  text += "  \"nextlayerid\": 4,\n  \"nextobjectid\": " + number(objects.next_id) +
          ",\n  \"orientation\": \"orthogonal\",\n  \"renderorder\": \"right-down\",\n  \"tileheight\": " +
          number(kTiledTileHeight) + ",\n  \"tilesets\": [\n" + json_tileset(kTilesets[0]) + ",\n" +
          json_tileset(kTilesets[1]) + "\n  ],\n  \"tilewidth\": " + number(kTiledTileWidth) +
          ",\n  \"type\": \"map\",\n  \"version\": \"1.8\",\n  \"width\": " + number(rounds::kColumns) + "\n}\n";
  return text;
}

// ----- TMX -----

std::string attribute(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + value + "\""; }

std::string tmx_object(const ObjectSpec& object) {
  std::string text = "  <object" + attribute("id", number(object.id)) + attribute("type", object.kind);
  if (object.gid) text += attribute("gid", std::to_string(*object.gid));
  text += attribute("x", number(object.x)) + attribute("y", number(object.y)) +
          attribute("width", number(object.width)) + attribute("height", number(object.height)) +
          ">\n   <properties>\n";
  for (const auto& [name, value] : object.properties) {
    text += "    <property" + attribute("name", name) + attribute("type", "int") + attribute("value", number(value)) +
            "/>\n";
  }
  return text + "   </properties>\n  </object>\n";
}

std::string tmx_object_layer(int id, const char* name, const std::vector<ObjectSpec>& objects, bool visible) {
  // A TMX layer is visible unless it says otherwise, so only the hidden bridges layer carries the
  // attribute; the JSON writer spells out both cases.
  std::string text = " <objectgroup" + attribute("id", number(id)) + attribute("name", name) +
                     (visible ? "" : attribute("visible", "0")) + ">\n";
  for (const ObjectSpec& object : objects) text += tmx_object(object);
  return text + " </objectgroup>\n";
}

std::string tmx_tileset(const TilesetSpec& tileset) {
  return " <tileset" + attribute("firstgid", std::to_string(tileset.first_id)) + attribute("name", tileset.name) +
         attribute("tilewidth", number(kTiledTileWidth)) + attribute("tileheight", number(tileset.tile_height)) +
         attribute("tilecount", number(kTilesetCodes)) + attribute("columns", number(kTilesetColumns)) +
         attribute("objectalignment", "bottomleft") + ">\n  <image" + attribute("source", tileset.picture) +
         attribute("width", number(kTilesetWidth)) + attribute("height", number(kTilesetRows * tileset.tile_height)) +
         "/>\n </tileset>\n";
}

std::string tmx_text(const RoundData& cells) {
  const MapObjects objects = objects_of(cells);
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map" + attribute("version", "1.8") +
                     attribute("orientation", "orthogonal") + attribute("renderorder", "right-down") +
                     attribute("width", number(rounds::kColumns)) + attribute("height", number(rounds::kRows)) +
                     attribute("tilewidth", number(kTiledTileWidth)) + attribute("tileheight", number(kTiledTileHeight)) +
                     attribute("infinite", "0") + attribute("nextlayerid", "4") +
                     attribute("nextobjectid", number(objects.next_id)) + ">\n";
  // The tilesets precede the layers that use their ids, whereas in the JSON the alphabetical keys
  // put the layers first.
  for (const TilesetSpec& tileset : kTilesets) text += tmx_tileset(tileset);
  // The rows go in without indent, and since csv_rows ends each one with a newline, the closing
  // data tag starts its own line.
  text += " <layer" + attribute("id", "1") + attribute("name", kBackLayer) +
          attribute("width", number(rounds::kColumns)) + attribute("height", number(rounds::kRows)) +
          ">\n  <data encoding=\"csv\">\n" + csv_rows(cells, "") + "</data>\n </layer>\n";
  text += tmx_object_layer(2, kItemsLayer, objects.items, true);
  text += tmx_object_layer(3, kBridgesLayer, objects.bridges, false);
  return text + "</map>\n";
}

}  // namespace

// Every format other than kTmj comes out as TMX, so a new MapFormat value needs its own branch
// here. The text is only returned; writing it to a file is left to the caller.
std::string map_text(const RoundData& cells, MapFormat format) {
  return format == MapFormat::kTmj ? tmj_text(cells) : tmx_text(cells);
}

}  // namespace roundtool
