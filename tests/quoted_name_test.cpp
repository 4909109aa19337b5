// File names as the messages show them: one piece of one line, whatever
// bytes the name holds.
#include "platform/files/quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct QuotedCase {
  std::string name;
  std::string shown;
};

TEST(QuotedName, EveryByteThatCouldMisleadIsEscaped) {
  const QuotedCase cases[] = {
      {"round.1", R"("round.1")"},
      {"", R"("")"},
      {"with space", R"("with space")"},
      {"a\nroundedit: fake line", R"("a\nroundedit: fake line")"},
      {"tab\there\rcr", R"("tab\there\rcr")"},
      {"\a\b\v\f", R"("\a\b\v\f")"},
      {R"(back\slash)", R"("back\\slash")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {"\x1b[31mred", R"("\033[31mred")"},
      {std::string("nul\0byte", 8), R"("nul\000byte")"},
      // An octal escape is always three digits, so a digit after it stays a digit.
      {"\x01" "7", R"("\0017")"},
      {"\x7f", R"("\177")"},
      {"caf\xc3\xa9", R"("caf\303\251")"},
      {"\xff", R"("\377")"},
      {"~!#$%&'()*+,-./:;<=>?@[]^_`{|}", R"("~!#$%&'()*+,-./:;<=>?@[]^_`{|}")"},
  };
  for (const QuotedCase& c : cases) EXPECT_EQ(platform::quoted_name(c.name), c.shown) << c.shown;
}

}  // namespace
