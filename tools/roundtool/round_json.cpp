// A round as roundtool's own JSON: rows of cells with named fields.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "json_document.h"
#include "round_json.h"
#include "round_names.h"
#include "tool_error.h"

namespace roundtool {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* kFormatName = "roundedit round";
constexpr int kFormatVersion = 1;
constexpr std::size_t kLongestQuotedValue = 40;

ordered_json cell_json(const rounds::RoundCell& cell) {
  ordered_json object = ordered_json::object();
  for (const FieldInfo& field : kFields) object[std::string(field.name)] = cell.*field.member;
  return object;
}

}  // namespace

// One cell a line, so that a person can read it and a line diff shows
// which cells changed.
std::string round_json(const rounds::RoundData& cells) {
  std::string text = "{\n  \"format\": " + json(kFormatName).dump() +
                     ",\n  \"version\": " + std::to_string(kFormatVersion) + ",\n  \"rows\": [\n";
  for (int r = 0; r < rounds::kRows; ++r) {
    text += "    [\n";
    for (int c = 0; c < rounds::kColumns; ++c) {
      text += "      " + cell_json(cells[r][c]).dump() + (c + 1 < rounds::kColumns ? ",\n" : "\n");
    }
    text += r + 1 < rounds::kRows ? "    ],\n" : "    ]\n";
  }
  return text + "  ]\n}\n";
}

namespace {

// A value as the message quotes it, a number as it was written. Arrays and
// objects are named, not written out: they may nest deeper than a
// recursive writer's stack allows.
std::string quoted_value(const json& value) {
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  std::string text = written_number(value).text;
  if (text.empty()) text = value.dump();
  if (text.size() > kLongestQuotedValue) text = text.substr(0, kLongestQuotedValue) + "...";
  return text;
}

std::uint8_t byte_at(const json& cell, const std::string& place, std::string_view name) {
  const std::string field_place = place + "." + std::string(name);
  const auto at = cell.find(name);
  if (at == cell.end()) refuse(field_place, "missing");
  // "-0" and a whole number past 64 bits are whole, but no byte.
  if (written_number(*at).whole) refuse(field_place, quoted_value(*at) + " is outside 0..255");
  if (!at->is_number_integer()) refuse(field_place, quoted_value(*at) + " is not a whole number");
  // The parser keeps every number from 0 up as unsigned.
  if (!at->is_number_unsigned() || at->get<std::uint64_t>() > 255) {
    refuse(field_place, quoted_value(*at) + " is outside 0..255");
  }
  return static_cast<std::uint8_t>(at->get<std::uint64_t>());
}

rounds::RoundCell cell_from(const json& cell, const std::string& place) {
  if (!cell.is_object()) refuse(place, quoted_value(cell) + " is not an object of seven fields");
  rounds::RoundCell parsed;
  for (const FieldInfo& field : kFields) parsed.*field.member = byte_at(cell, place, field.name);
  return parsed;
}

const json& array_of(const json& value, const std::string& place, std::size_t count, const char* what) {
  if (!value.is_array()) refuse(place, quoted_value(value) + " is not an array of " + std::to_string(count) + " " + what);
  if (value.size() != count) {
    refuse(place, std::to_string(value.size()) + " " + what + ", expected " + std::to_string(count));
  }
  return value;
}

void check_header(const json& document) {
  if (!document.is_object()) refuse("the document", "not an object with \"rows\"");
  if (const auto format = document.find("format"); format != document.end() && *format != kFormatName) {
    refuse("format", quoted_value(*format) + " is not " + json(kFormatName).dump());
  }
  if (const auto version = document.find("version"); version != document.end() && *version != kFormatVersion) {
    refuse("version", quoted_value(*version) + " is not " + std::to_string(kFormatVersion));
  }
  if (!document.contains("rows")) refuse("rows", "missing");
}

}  // namespace

rounds::RoundData round_of_json(const json& document) {
  check_header(document);
  const json& rows = array_of(document["rows"], "rows", rounds::kRows, "rows");
  rounds::RoundData cells{};
  for (int r = 0; r < rounds::kRows; ++r) {
    const std::string row_place = "rows[" + std::to_string(r) + "]";
    const json& row = array_of(rows[r], row_place, rounds::kColumns, "cells");
    for (int c = 0; c < rounds::kColumns; ++c) {
      cells[r][c] = cell_from(row[c], row_place + "[" + std::to_string(c) + "]");
    }
  }
  return cells;
}

}  // namespace roundtool
