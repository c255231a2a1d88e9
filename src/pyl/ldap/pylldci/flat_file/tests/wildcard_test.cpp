// The store's wildcard module: the matcher's entry point and its helpers.
#include <gtest/gtest.h>

#include "pylldci/flat_file/ff_wildcard.h"

namespace {

// The matcher itself is the core's (ldapcore/word_match.h, tested there);
// the store's entry point adds lengths, where 0 means the text's own.
TEST(WildcardHelpers, LengthsCutTheTextsAndZeroMeansTheWholeText) {
  EXPECT_TRUE(substringwithwildcards("abc def", 0, "def", 0));
  EXPECT_FALSE(substringwithwildcards("abc def", 5, "def", 0));
  EXPECT_TRUE(substringwithwildcards("abc def", 0, "abcdef", 3));
  EXPECT_TRUE(substringwithwildcards("a*c", 0, "a\\*c", 0));
  EXPECT_FALSE(substringwithwildcards("plain", 0, "*\\**", 0));
}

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
