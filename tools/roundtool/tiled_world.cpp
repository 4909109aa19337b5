/*
 * Writes a list of placed maps as the JSON text of a Tiled world, and reads such a text back into
 * one entry per listed map. A document that is no world, or lists too many maps, is refused as a
 * whole by throwing. A single bad map only gets a reason in its entry, so the others can still be
 * read, and entries keep the order of the list. File names are judged by their text alone, without
 * touching the disk.
 */
#include "tiled_world.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "json_document.h"
#include "tool_error.h"

namespace roundtool {
namespace {

using nlohmann::json;

WorldEntry entry_of(const json& map) {
  if (!map.is_object()) return {"", "is no object"};
  const auto name = map.find("fileName");
  if (name == map.end() || !name->is_string()) return {"", "has no \"fileName\" string"};
  const std::string file_name = name->get<std::string>();
  return {file_name, file_name_refusal(file_name)};
}

}  // namespace

std::string world_text(const std::vector<WorldMap>& maps) {
  nlohmann::ordered_json listed = nlohmann::ordered_json::array();
  for (const WorldMap& map : maps) {
    listed.push_back({{"fileName", map.file_name}, {"height", map.height}, {"width", map.width}, {"x", map.x},
                      {"y", map.y}});
  }
  const nlohmann::ordered_json world{{"maps", listed}, {"onlyShowAdjacentMaps", false}, {"type", "world"}};
  return world.dump(4) + "\n";
}

std::vector<WorldEntry> read_world(std::span<const std::uint8_t> bytes) {
  const json document = parse_document(bytes);
  // value() throws on anything but an object, so that is tested first. The null default lets a
  // "type" that is no string compare unequal instead of throwing.
  if (!document.is_object() || document.value("type", json()) != "world") {
    throw ToolError("is no Tiled world (no \"type\": \"world\")");
  }
  const auto maps = document.find("maps");
  if (maps == document.end() || !maps->is_array()) {
    throw ToolError(document.contains("patterns") ? "lists no maps (a world of patterns is not read)"
                                                  : "lists no maps (no \"maps\" array)");
  }
  if (maps->size() > kMostWorldMaps) {
    throw ToolError("lists " + std::to_string(maps->size()) + " maps, more than the " +
                    std::to_string(kMostWorldMaps) + " a world may list");
  }
  std::vector<WorldEntry> entries;
  for (const json& map : *maps) entries.push_back(entry_of(map));
  return entries;
}

std::string file_name_refusal(const std::string& file_name) {
  if (file_name.empty()) return "has an empty \"fileName\"";
  // The name goes into messages of one line each, bare as every read's.
  for (const char c : file_name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "holds a control character";
  }
  const std::filesystem::path path(file_name);
  if (path.is_absolute() || path.has_root_directory()) return "is an absolute path, not one in the world's folder";
  // Resolves ".." before judging: "a/../b.tmj" becomes "b.tmj" and passes, "a/../../b.tmj" becomes
  // "../b.tmj" and is refused.
  const std::filesystem::path normal = path.lexically_normal();
  if (normal.empty() || *normal.begin() == ".." || normal == ".") return "leads outside the world's folder";
  return "";
}

}  // namespace roundtool
