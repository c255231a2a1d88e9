// The word-wise wildcard matcher and its helpers.
#include <gtest/gtest.h>

#include "pylldci/flat_file/ff_wildcard.h"

namespace {

struct MatchCase {
  const char* subject;
  const char* pattern;
  bool matches;
};

const MatchCase kCases[] = {
    {"abc def", "def", true},
    {"abcdef", "def", false},
    {"x abc", "abc", true},
    {" abc", "abc", false},
    {"abc", "ABC", true},
    {"aab", "ab", true},
    {"abab", "ab", false},
    {"aaa", "a", true},
    {"abc", "a*", true},
    {"abc", "*b*", true},
    {"banana", "*nan*", true},
    {"banana", "*ana", false},
    {"abcb", "a*b", false},
    {"abc", "a?c", true},
    {"a*c", "a\\*c", true},
    {"abc", "a\\*c", false},
    {"abc", "????", false},
    {"xy", "y*", false},
    {"", "*", true},
    {"", "", true},
    {"a b", "", true},
    {"ab", "", false},
    {"cn=x,dc=dom1,dc=Vela", "*dc=dom1,*", true},
    {"cn=x,dc=dom11,dc=Vela", "*dc=dom1,*", false},
};

class Wildcards : public testing::TestWithParam<MatchCase> {};

TEST_P(Wildcards, MatchesAsTheStoreRuleSays) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(substringwithwildcards(c.subject, 0, c.pattern, 0), c.matches)
      << c.subject << " ~ " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(Table, Wildcards, testing::ValuesIn(kCases));

TEST(WildcardHelpers, AbsentTextsNeverMatch) {
  EXPECT_FALSE(substringwithwildcards(nullptr, 0, "*", 0));
  EXPECT_FALSE(substringwithwildcards("a", 0, nullptr, 0));
}

TEST(WildcardHelpers, FindsWildcardsAndSubstrings) {
  EXPECT_TRUE(hasWildcards("a?b", 0));
  EXPECT_TRUE(hasWildcards("a\\b", 0));
  EXPECT_FALSE(hasWildcards("a*b", 1));
  const char* text = "Hello World";
  EXPECT_EQ(findSubstring(text, 0, "world", 0), text + 6);
  EXPECT_EQ(findSubstring(text, 0, "", 0), nullptr);
  EXPECT_EQ(findSubstring("ab", 0, "abc", 0), nullptr);
  EXPECT_TRUE(matchValue("a xyz", 0, "XY", 0));
  EXPECT_TRUE(matchValue("a xyz", 0, "x*", 0));
}

}  // namespace
