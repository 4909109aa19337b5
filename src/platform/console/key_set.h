// A set of keys as the console's codes: plain codes (1 to 255) and extended
// keys (a 0, then the scan code). A reader names with one the keys it acts
// on while it waits (services.h, ReaderKeys).
#pragma once

#include <array>
#include <cstdint>

#include "platform/console/key_codes.h"

namespace platform {

class KeySet {
 public:
  constexpr KeySet() = default;

  constexpr KeySet& plain(int first, int last = 0) { return add(first, last, 0); }
  constexpr KeySet& extended(int first, int last = 0) { return add(first, last, kExtendedBase); }
  constexpr KeySet& operator|=(const KeySet& other) {
    for (std::size_t i = 0; i < bits_.size(); ++i) bits_[i] |= other.bits_[i];
    return *this;
  }

  constexpr bool has_plain(int code) const { return in_range(code) && has(code); }
  constexpr bool has_extended(int scan_code) const {
    return in_range(scan_code) && has(kExtendedBase + scan_code);
  }
  constexpr bool operator==(const KeySet&) const = default;

 private:
  static constexpr int kExtendedBase = 256;
  static constexpr bool in_range(int code) { return code >= 0 && code < kExtendedBase; }
  static constexpr std::size_t index(int bit) { return static_cast<std::size_t>(bit) / 64; }
  static constexpr std::uint64_t mask(int bit) { return std::uint64_t{1} << (bit % 64); }
  constexpr bool has(int bit) const { return (bits_[index(bit)] & mask(bit)) != 0; }

  // [first, last], or first alone when last is below it; codes outside
  // 0..255 are no keys.
  constexpr KeySet& add(int first, int last, int base) {
    if (last < first) last = first;
    for (int code = first; code <= last; ++code) {
      if (in_range(code)) bits_[index(base + code)] |= mask(base + code);
    }
    return *this;
  }

  std::array<std::uint64_t, 8> bits_{};
};

// What ends a message that waits for any key: every key but Tab, which
// moves on to what else the host's screen offers, and the Ctrl letters
// (codes 1 to 26) other than the console's own Backspace (Ctrl+H) and Enter
// (Ctrl+M), which hosts keep for their shortcuts.
inline constexpr KeySet kAnyKey =
    KeySet{}.plain(keys::kBackspace).plain(keys::kEnter).plain(keys::kEscape, 255).extended(1, 255);

}  // namespace platform
