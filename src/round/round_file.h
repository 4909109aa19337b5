// The round being edited and its 931-byte file form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/files/byte_stream.h"

namespace rounds {

inline constexpr int kRows = 7;
inline constexpr int kColumns = 19;
inline constexpr std::size_t kCellBytes = 7;
inline constexpr std::size_t kRoundFileBytes = kRows * kColumns * kCellBytes;  // 931

// Seven one-byte fields, in file order.
struct RoundCell {
  std::uint8_t back = 0;      // tile code
  std::uint8_t backmove = 0;  // first move of a bridge
  std::uint8_t enuge = 0;     // energy, or a box's effect digit
  std::uint8_t item = 0;      // item code
  std::uint8_t itemmove = 0;  // first move of a moving item
  std::uint8_t speed = 0;
  std::uint8_t amount = 0;    // fire time, or a box's amount

  bool operator==(const RoundCell&) const = default;
};
static_assert(sizeof(RoundCell) == kCellBytes);

using RoundData = std::array<std::array<RoundCell, kColumns>, kRows>;
static_assert(sizeof(RoundData) == kRoundFileBytes);

// What the tile and item codes mean: round/round_terms.h.

extern RoundData rounddata;

void ClearRound();

// The round as file bytes, and the reverse: `bytes` land in the fields of
// `round` in file order as far as they reach (the first 931 at most);
// everything after keeps its value.
std::array<std::uint8_t, kRoundFileBytes> RoundBytes(const RoundData& round);
void ApplyRoundBytes(std::span<const std::uint8_t> bytes, RoundData& round);

// One 7-byte write per cell of `round`, in file order. False when any write
// failed; the writes after it are still made, as onto a full disk.
bool WriteRoundRecords(const RoundData& round, platform::ByteSink& stream);
// One 7-byte read per cell, in file order, into `round`. A short file fills
// as far as it reaches. False on a read error (not on a short file).
bool ReadRoundRecords(platform::ByteSource& stream, RoundData& round);

}  // namespace rounds
