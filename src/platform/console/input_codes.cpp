#include "platform/console/input_codes.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

#include "platform/console/framebuffer.h"
#include "platform/console/key_codes.h"

namespace platform {
namespace {

// Every entry that is no key code starts as an extended key does.
constexpr std::uint8_t kPrefix = keys::kExtendedPrefix;
constexpr std::uint8_t kNoAnswer = 255;

// Every field of Pointer, in its order, without naming them: whatever fields
// the pointer event gains, its recordings carry them.
struct AnyField {
  template <typename T>
  operator T() const;  // only ever unevaluated
};

template <typename T, typename... Fields>
constexpr std::size_t field_count() {
  if constexpr (requires { T{Fields{}..., AnyField{}}; }) {
    return field_count<T, Fields..., AnyField>();
  } else {
    return sizeof...(Fields);
  }
}

constexpr std::size_t kPointerFields = field_count<Pointer>();
static_assert(kPointerFields >= 1 && kPointerFields <= 8, "for_each_field takes 1 to 8 fields");

// A template, so that only the branch of the right count is instantiated.
template <typename Aggregate, typename Visit>
void for_each_field(Aggregate& pointer, Visit visit) {
  constexpr std::size_t kFields = field_count<Aggregate>();
  if constexpr (kFields == 1) {
    auto& [a] = pointer;
    visit(a);
  } else if constexpr (kFields == 2) {
    auto& [a, b] = pointer;
    visit(a), visit(b);
  } else if constexpr (kFields == 3) {
    auto& [a, b, c] = pointer;
    visit(a), visit(b), visit(c);
  } else if constexpr (kFields == 4) {
    auto& [a, b, c, d] = pointer;
    visit(a), visit(b), visit(c), visit(d);
  } else if constexpr (kFields == 5) {
    auto& [a, b, c, d, e] = pointer;
    visit(a), visit(b), visit(c), visit(d), visit(e);
  } else if constexpr (kFields == 6) {
    auto& [a, b, c, d, e, f] = pointer;
    visit(a), visit(b), visit(c), visit(d), visit(e), visit(f);
  } else if constexpr (kFields == 7) {
    auto& [a, b, c, d, e, f, g] = pointer;
    visit(a), visit(b), visit(c), visit(d), visit(e), visit(f), visit(g);
  } else {
    auto& [a, b, c, d, e, f, g, h] = pointer;
    visit(a), visit(b), visit(c), visit(d), visit(e), visit(f), visit(g), visit(h);
  }
}

template <typename T>
std::int32_t as_number(const T& field) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::int32_t>(static_cast<std::underlying_type_t<T>>(field));
  } else {
    return static_cast<std::int32_t>(field);
  }
}

template <typename T>
T from_number(std::int32_t number) {
  if constexpr (std::is_same_v<T, bool>) {
    return number != 0;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(static_cast<std::underlying_type_t<T>>(number));
  } else {
    return static_cast<T>(number);
  }
}

void append_number(std::vector<std::uint8_t>& bytes, std::int32_t number) {
  const auto bits = static_cast<std::uint32_t>(number);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

struct Encoder {
  std::vector<std::uint8_t> operator()(int key) const { return {static_cast<std::uint8_t>(key)}; }
  std::vector<std::uint8_t> operator()(Pointer pointer) const {
    std::vector<std::uint8_t> bytes{kPrefix, kPointerCode, static_cast<std::uint8_t>(kPointerFields)};
    for_each_field(pointer, [&bytes](const auto& field) { append_number(bytes, as_number(field)); });
    return bytes;
  }
  std::vector<std::uint8_t> operator()(const Pause& pause) const {
    std::vector<std::uint8_t> bytes{kPrefix, kPauseCode};
    append_number(bytes, static_cast<std::int32_t>(pause.elapsed_ms));
    return bytes;
  }
  std::vector<std::uint8_t> operator()(const CloseRequest&) const { return {kPrefix, kCloseRequestCode}; }
  std::vector<std::uint8_t> operator()(const DialogReply& reply) const {
    const bool fits = reply.answer && *reply.answer < kNoAnswer;
    return {kPrefix, kDialogAnswerCode, fits ? static_cast<std::uint8_t>(*reply.answer) : kNoAnswer};
  }
};

// What a real mouse gives the picture: a place on it (or -1 off it), and a
// wheel turned a few notches at a time.
Pointer within_device_bounds(Pointer pointer) {
  pointer.x = std::clamp(pointer.x, -1, kScreenWidth - 1);
  pointer.y = std::clamp(pointer.y, -1, kScreenHeight - 1);
  pointer.steps = std::clamp(pointer.steps, -kMostWheelNotches, kMostWheelNotches);
  return pointer;
}

}  // namespace

std::vector<std::uint8_t> encode_entry(const StreamEntry& entry) { return std::visit(Encoder{}, entry); }

std::optional<std::int32_t> StreamDecoder::number() {
  std::uint32_t bits = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::optional<std::uint8_t> byte = next_byte_();
    if (!byte) return std::nullopt;
    bits |= static_cast<std::uint32_t>(*byte) << shift;
  }
  return static_cast<std::int32_t>(bits);
}

std::optional<StreamEntry> StreamDecoder::decode() {
  const std::optional<std::uint8_t> first = held_byte_ ? std::exchange(held_byte_, std::nullopt) : next_byte_();
  if (!first) return std::nullopt;
  if (*first != kPrefix) return StreamEntry{static_cast<int>(*first)};
  const std::optional<std::uint8_t> code = next_byte_();
  if (!code) return StreamEntry{static_cast<int>(kPrefix)};
  switch (*code) {
    case kPointerCode: {
      const std::optional<Pointer> pointer = pointer_entry();
      if (!pointer) return std::nullopt;
      return StreamEntry{*pointer};
    }
    case kPauseCode: {
      const std::optional<std::int32_t> elapsed = number();
      if (!elapsed) return std::nullopt;
      return StreamEntry{Pause{static_cast<std::uint32_t>(*elapsed)}};
    }
    case kCloseRequestCode:
      return StreamEntry{CloseRequest{}};
    case kDialogAnswerCode: {
      const std::optional<std::uint8_t> button = next_byte_();
      if (!button) return std::nullopt;
      return StreamEntry{DialogReply{*button == kNoAnswer ? DialogAnswer{} : DialogAnswer{*button}}};
    }
    default:
      held_byte_ = code;  // an extended key's scan code
      return StreamEntry{static_cast<int>(kPrefix)};
  }
}

std::optional<Pointer> StreamDecoder::pointer_entry() {
  const std::optional<std::uint8_t> count = next_byte_();
  if (!count || *count > kMostPointerFields) return std::nullopt;
  std::array<std::int32_t, kPointerFields> numbers{};
  for (std::size_t i = 0; i < *count; ++i) {
    const std::optional<std::int32_t> value = number();
    if (!value) return std::nullopt;
    if (i < kPointerFields) numbers[i] = *value;
  }
  Pointer pointer;
  std::size_t at = 0;
  for_each_field(pointer, [&](auto& field) {
    field = from_number<std::remove_reference_t<decltype(field)>>(numbers[at++]);
  });
  return within_device_bounds(pointer);
}

const std::optional<StreamEntry>& StreamDecoder::peek() {
  if (!peeked_) peeked_ = decode();
  return *peeked_;
}

std::optional<StreamEntry> StreamDecoder::next() {
  if (peeked_) return *std::exchange(peeked_, std::nullopt);
  return decode();
}

}  // namespace platform
