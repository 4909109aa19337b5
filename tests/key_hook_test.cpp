// The platform's hook for extended keys: it sees each extended key's scan
// code before any reader, a key it takes never reaches the reader, any
// other key arrives unchanged (its 0 first), and keys read while the hook
// runs bypass it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/console/services.h"

namespace {

std::vector<int> seen_by_hook;

bool take_134(int scan_code) {
  seen_by_hook.push_back(scan_code);
  if (scan_code != 134) return false;
  // Reading inside the hook: the key comes raw, an extended key's 0 too.
  seen_by_hook.push_back(platform::getch());
  return true;
}

struct HookCase {
  const char* name;
  std::vector<std::uint8_t> keys;
  std::vector<int> read;  // by the reader, until the keys end
  std::vector<int> hook;  // what the hook saw and read
};

std::vector<int> read_all() {
  std::vector<int> read;
  try {
    for (;;) read.push_back(platform::getch());
  } catch (const platform::InputEnded&) {
  }
  return read;
}

TEST(ExtendedKeyHook, TakesOnlyWhatItClaims) {
  const HookCase cases[] = {
      {"plain keys pass", {'a', 13}, {'a', 13}, {}},
      {"another extended key keeps its 0", {0, 72, 'a'}, {0, 72, 'a'}, {72}},
      {"a 0 as the scan code is no new key", {0, 0, 134, 'a'}, {0, 0, 134, 'a'}, {0}},
      {"a taken key is swallowed", {0, 134, 'x', 'a'}, {'a'}, {134, 'x'}},
      {"keys read inside the hook bypass it", {0, 134, 0, 134, 'b'}, {134, 'b'}, {134, 0}},
      {"a 0 at the end of the keys is read", {'a', 0}, {'a', 0}, {}},
  };
  for (const HookCase& c : cases) {
    SCOPED_TRACE(c.name);
    seen_by_hook.clear();
    platform::install(std::make_unique<platform::HeadlessBackend>(c.keys));
    platform::set_extended_key_hook(take_134);
    const std::vector<int> read = read_all();
    platform::set_extended_key_hook(nullptr);
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(seen_by_hook, c.hook);
  }
}

}  // namespace
