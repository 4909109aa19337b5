#include "round/round_file.h"

#include <algorithm>
#include <cstring>

#include "round/file_layer.h"

namespace rounds {

RoundData rounddata{};

void ClearRound() { rounddata = RoundData{}; }

std::array<std::uint8_t, kRoundFileBytes> RoundBytes(const RoundData& round) {
  std::array<std::uint8_t, kRoundFileBytes> bytes{};
  std::memcpy(bytes.data(), round.data(), kRoundFileBytes);
  return bytes;
}

void ApplyRoundBytes(std::span<const std::uint8_t> bytes, RoundData& round) {
  const std::size_t n = std::min(bytes.size(), kRoundFileBytes);
  // An empty span may hold no pointer at all, which memcpy must never see.
  if (n == 0) return;
  std::memcpy(reinterpret_cast<std::uint8_t*>(round.data()), bytes.data(), n);
}

bool WriteRoundRecords(std::FILE* stream) {
  bool written = true;
  for (const auto& row : rounddata) {
    for (const RoundCell& cell : row) {
      written = file_layer::write_record(&cell, kCellBytes, stream) && written;
    }
  }
  return written;
}

bool ReadRoundRecords(std::FILE* stream, RoundData& round) {
  for (auto& row : round) {
    for (RoundCell& cell : row) {
      const std::ptrdiff_t got = file_layer::read_record(&cell, kCellBytes, stream);
      if (got < 0) return false;
      if (got < static_cast<std::ptrdiff_t>(kCellBytes)) return true;
    }
  }
  return true;
}

}  // namespace rounds
