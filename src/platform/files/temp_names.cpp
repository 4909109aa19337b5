#include "platform/files/temp_names.h"

#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

// ".roundedit-", 16 hex digits of the target's name, "-", the slot: 29 or
// 30 characters.
constexpr std::string_view kTempTag = ".roundedit-";

std::string hash_of(std::string_view base) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : base) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

std::string temp_prefix(std::string_view base) { return std::string(kTempTag) + hash_of(base) + "-"; }

}  // namespace platform
