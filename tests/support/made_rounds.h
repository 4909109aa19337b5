// Rounds made in the tests, as the bytes of their files.
#pragma once

#include <random>

#include "round/round_file.h"
#include "support/harness.h"

namespace e2e {

inline Bytes bytes_of(const rounds::RoundData& round) {
  const auto bytes = rounds::RoundBytes(round);
  return Bytes(bytes.begin(), bytes.end());
}

// 931 bytes from a seeded generator: every field takes any value.
inline Bytes random_round_bytes(unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(rounds::kRoundFileBytes);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

}  // namespace e2e
