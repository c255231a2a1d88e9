// Assertion values of filters: hex escapes decoded for the matcher, values
// escaped for a filter.
#include "ldapcore/filter_value.h"

#include <gtest/gtest.h>

#include "ldapcore/word_match.h"

namespace {

struct PatternCase {
  const char* written;
  const char* pattern;
  bool holdsNul;
};

const PatternCase kPatterns[] = {
    {"abc", "abc", false},         {"\\2a", "\\*", false}, {"*\\2a*", "*\\**", false},
    {"\\2A", "\\*", false},        {"\\3f", "\\?", false}, {"\\5c", "\\\\", false},
    {"a\\28b\\29", "a(b)", false}, {"\\*", "\\*", false},  {"a\\)b", "a\\)b", false},
    {"x\\00y", "xy", true},        {"\\4", "\\4", false},  {"", "", false},
};

TEST(FilterValue, HexEscapesBecomeTheBytesTheyStandFor) {
  for (const PatternCase& c : kPatterns) {
    bool holdsNul = false;
    EXPECT_EQ(ldapcore::assertionPattern(c.written, holdsNul), c.pattern) << c.written;
    EXPECT_EQ(holdsNul, c.holdsNul) << c.written;
  }
}

// The case slapd answers: \2a is a literal asterisk, never "any value".
TEST(FilterValue, AnEscapedAsteriskMatchesOnlyAnAsterisk) {
  bool holdsNul = false;
  const std::string exact = ldapcore::assertionPattern("\\2a", holdsNul);
  const std::string inside = ldapcore::assertionPattern("*\\2a*", holdsNul);
  EXPECT_TRUE(ldapcore::matchWords("*", exact));
  EXPECT_FALSE(ldapcore::matchWords("anything", exact));
  EXPECT_TRUE(ldapcore::matchWords("a * b", inside));
  EXPECT_FALSE(ldapcore::matchWords("a b", inside));
}

TEST(FilterValue, EscapesTheCharactersAFilterReserves) {
  EXPECT_EQ(ldapcore::escapeAssertionValue(std::string("a*b(c)d\\e\0f", 11)),
            "a\\2ab\\28c\\29d\\5ce\\00f");
  EXPECT_EQ(ldapcore::escapeAssertionValue("plain text"), "plain text");
}

}  // namespace
