/*
 * Settles which rounds a set holds, in what order, and how many columns its grid gets. Names are
 * filtered and sorted before any round is read, so one that fails drops out and the rest keep
 * their order.
 */
#include "set_layout.h"

#include <algorithm>
#include <cmath>

#include "round_source.h"

namespace roundtool {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view digit_run(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && is_digit(text[end])) ++end;
  return text.substr(from, end - from);
}

std::string_view without_leading_zeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// <0, 0 or >0 as the numbers the digits spell compare; digits of any
// length.
int compare_numbers(std::string_view a, std::string_view b) {
  // Without leading zeros the longer run is the larger number, so nothing is converted and no
  // length overflows: "010" against "9" becomes two digits against one. A run of zeros becomes
  // empty.
  a = without_leading_zeros(a);
  b = without_leading_zeros(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

}  // namespace

bool natural_less(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (is_digit(a[i]) && is_digit(b[j])) {
      const std::string_view left = digit_run(a, i);
      const std::string_view right = digit_run(b, j);
      if (const int order = compare_numbers(left, right); order != 0) return order < 0;
      i += left.size();
      j += right.size();
      continue;
    }
    // Unsigned, so that bytes above 127 sort after ASCII even where char is signed.
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // A name that is the beginning of the other comes first.
  if (i < a.size() || j < b.size()) return j < b.size();
  return a < b;
}

std::vector<std::string> ordered(std::vector<std::string> rounds, SetOrder order) {
  if (order == SetOrder::kNatural) {
    std::stable_sort(rounds.begin(), rounds.end(),
                     [](const std::string& a, const std::string& b) { return natural_less(a, b); });
  }
  return rounds;
}

std::vector<SetRound> read_set(const std::vector<std::string>& paths, bool any_size, SetOrder order,
                               const char* what, int& status) {
  std::vector<SetRound> read;
  const std::vector<std::string> names = ordered(rounds_to_read(paths, any_size), order);
  // read_round throws before push_back runs, so a failed round leaves no gap in the set.
  status = each_of(names, [&](const std::string& name) { read.push_back({name, read_round(name).cells}); });
  if (read.empty()) throw ToolError(std::string("no round to ") + what);
  return read;
}

int square_columns(std::size_t count, int slot_width, int slot_height) {
  int best = 1;
  double best_skew = -1;
  for (std::size_t columns = 1; columns <= count; ++columns) {
    const double width = static_cast<double>(columns) * slot_width;
    const double height = static_cast<double>(grid_rows(count, static_cast<int>(columns))) * slot_height;
    // The logarithm counts twice as wide and twice as tall as equally far from square, about 0.69
    // each.
    const double skew = std::abs(std::log(width / height));
    // Strictly less, so a tie keeps fewer columns: two 100 x 100 slots stay in one column.
    if (best_skew < 0 || skew < best_skew) {
      best = static_cast<int>(columns);
      best_skew = skew;
    }
  }
  return best;
}

}  // namespace roundtool
