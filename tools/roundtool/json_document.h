// A JSON document read for import: the library's parser with two rules of
// its own. A key given twice in one object is refused, naming it, since
// keeping one of the two values quietly would hide a mistake. And every
// number that the library's value would not write back as it was written
// ("-0", "2.50", "1e2", a whole number too big for 64 bits) keeps its
// text, so that a refusal quotes the document.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

namespace roundtool {

// Throws ToolError ("not JSON: ...", "PLACE: the key \"K\" appears twice").
nlohmann::json parse_document(std::span<const std::uint8_t> bytes);

// A number kept as written: `text` is non-empty, and `whole` tells a
// number without fraction or exponent ("-0", "18446744073709551616").
struct WrittenNumber {
  std::string text;
  bool whole = false;
};

// The written form of a number that parse_document kept as text; empty
// `text` for any other value.
WrittenNumber written_number(const nlohmann::json& value);

}  // namespace roundtool
