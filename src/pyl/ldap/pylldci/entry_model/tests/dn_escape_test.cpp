// The family's escapers for DN values and filter values.
#include <gtest/gtest.h>

#include "pylldci/entry_model/pyl_dn_escape.h"

namespace {

TEST(DnEscape, DnValuesComeBackUnescaped) {
  for (const char* value : {"plain", " edge ", "a,b+c", "#lead", "back\\slash", "q\"uote"}) {
    const std::string escaped = pylEscapeDnValue(value);
    EXPECT_EQ(pylUnescapeDnValue(escaped), value) << escaped;
    EXPECT_EQ(pylFirstRdnValue("cn=" + escaped + ",dc=x", "cn"), value) << escaped;
  }
  EXPECT_EQ(pylEscapeDnValue("a,b"), "a\\,b");
}

// The two escapers are not interchangeable. For the server, special characters become a backslash
// and two hex digits; for the file matcher they get a plain backslash, "?" is special as well, and
// "(" stays as it is.
TEST(DnEscape, FilterValuesAreEscapedForTheServerAndForTheFileMatcher) {
  EXPECT_EQ(pylEscapeFilterValue("a*b(c)d\\e"), "a\\2ab\\28c\\29d\\5ce");
  EXPECT_EQ(pylEscapeFileFilterValue("a*b?c\\d)e(f"), "a\\*b\\?c\\\\d\\)e(f");
}

}  // namespace
