#include "round/round_file.h"

#include <algorithm>
#include <cstring>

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

bool WriteRoundRecords(const RoundData& round, platform::ByteSink& stream) {
  const std::array<std::uint8_t, kRoundFileBytes> bytes = RoundBytes(round);
  const std::span<const std::uint8_t> all(bytes);
  bool written = true;
  for (std::size_t at = 0; at < kRoundFileBytes; at += kCellBytes) {
    written = stream.write(all.subspan(at, kCellBytes)) && written;
  }
  return written;
}

bool ReadRoundRecords(platform::ByteSource& stream, RoundData& round) {
  for (auto& row : round) {
    for (RoundCell& cell : row) {
      std::array<std::uint8_t, kCellBytes> record{};
      const std::optional<std::size_t> got = stream.read(record);
      if (!got) return false;
      // Only the bytes the file held land in the fields; the rest keep theirs.
      std::memcpy(&cell, record.data(), *got);
      if (*got < kCellBytes) return true;
    }
  }
  return true;
}

}  // namespace rounds
