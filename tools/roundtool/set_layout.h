// How a set of rounds is laid out in a grid, by the sheet and by a Tiled
// world alike: the order of the rounds and the number of columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "round/round_file.h"

namespace roundtool {

// Whether `a` comes before `b` with runs of digits taken as numbers, so
// that round.2 comes before round.10; equal numbers of other spellings
// (round.02, round.2) by their bytes.
bool natural_less(std::string_view a, std::string_view b);

// The rounds in natural order, or as given.
enum class SetOrder { kNatural, kGiven };
std::vector<std::string> ordered(std::vector<std::string> rounds, SetOrder order);

// A round of a set, read.
struct SetRound {
  std::string name;
  rounds::RoundData cells;
};

// The rounds that read, of the names a batch reads (rounds_to_read), in
// `order`; each that does not is told on one line and `status` is then
// kExitError. Throws ToolError "no round to WHAT" when none reads.
std::vector<SetRound> read_set(const std::vector<std::string>& paths, bool any_size, SetOrder order,
                               const char* what, int& status);

// The number of columns whose grid of `count` slots, each `slot_width` x
// `slot_height` with its share of the space between them, is the closest
// to a square; 1 for no slot.
int square_columns(std::size_t count, int slot_width, int slot_height);

inline int grid_rows(std::size_t count, int columns) {
  return static_cast<int>((count + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
}

}  // namespace roundtool
