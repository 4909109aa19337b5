// The byte form of what the program reads, as the headless mode takes it on
// standard input and a session recording holds it: one byte per key code
// (an extended key is 0, then its scan code), and behind a 0 one of the
// codes below, which no key's scan code is, the events no key code stands
// for. A key script of key codes alone never reaches them.
//
//   0 255 N F1..FN   a pointer event: N fields of Pointer in their order
//                    (kind, x, y, steps, ...), each a 32-bit signed
//                    little-endian number; fields a reader does not know
//                    are skipped, fields a writer did not know are 0
//   0 254 T          T milliseconds passed since the last input (32 bits,
//                    little-endian); the headless mode skips them
//   0 253            the user asked to close the window
//   0 252 B          the answer to a native dialog: the button's index, 255
//                    for none
//
// Read back, the values are held to what a real device gives, so that a
// recording from someone else costs no more time than a session typed by
// hand: x to -1..639, y to -1..399, steps to +-kMostWheelNotches
// (pointer.h); N above kMostPointerFields ends the stream as a cut entry
// does. A kind no device gives is left to the program, which does nothing
// with it. A pause keeps its recorded length; a replay that waits plays at
// most kLongestPauseMs of it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "platform/console/dialog.h"
#include "platform/console/pointer.h"

namespace platform {

inline constexpr std::uint8_t kPointerCode = 255;
inline constexpr std::uint8_t kPauseCode = 254;
inline constexpr std::uint8_t kCloseRequestCode = 253;
inline constexpr std::uint8_t kDialogAnswerCode = 252;  // the lowest of the four

// Room for the fields the pointer event may gain; far fewer than a byte counts.
inline constexpr std::uint8_t kMostPointerFields = 16;
// The longest pause a replay waits: a minute.
inline constexpr std::uint32_t kLongestPauseMs = 60'000;

struct Pause {
  std::uint32_t elapsed_ms = 0;
  bool operator==(const Pause&) const = default;
};
struct CloseRequest {
  bool operator==(const CloseRequest&) const = default;
};
struct DialogReply {
  DialogAnswer answer;
  bool operator==(const DialogReply&) const = default;
};

// One entry of the stream: a key code, a pointer event, or one of the rest.
using StreamEntry = std::variant<int, Pointer, Pause, CloseRequest, DialogReply>;

// The bytes of one entry (a key code as itself, 0..255).
std::vector<std::uint8_t> encode_entry(const StreamEntry& entry);

// Reads entries from a source of bytes (nullopt at its end). An entry cut
// off by the end of the bytes ends the stream; a 0 at the very end is a key.
class StreamDecoder {
 public:
  using NextByte = std::function<std::optional<std::uint8_t>()>;
  explicit StreamDecoder(NextByte next_byte) : next_byte_(std::move(next_byte)) {}

  std::optional<StreamEntry> next();
  // The next entry without taking it.
  const std::optional<StreamEntry>& peek();

 private:
  std::optional<StreamEntry> decode();
  // nullopt when cut off or of more fields than kMostPointerFields.
  std::optional<Pointer> pointer_entry();
  std::optional<std::int32_t> number();

  NextByte next_byte_;
  std::optional<std::uint8_t> held_byte_;  // read behind a 0 that was a key
  std::optional<std::optional<StreamEntry>> peeked_;
};

}  // namespace platform
