// A round as roundtool's own JSON document: "rows", 7 rows of 19 cells,
// each an object of the seven fields.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "round/round_file.h"

namespace roundtool {

std::string round_json(const rounds::RoundData& cells);

// The cells of a parsed document (parse_document). Throws ToolError naming
// the place ("rows[2][5].speed: 300 is outside 0..255").
rounds::RoundData round_of_json(const nlohmann::json& document);

}  // namespace roundtool
