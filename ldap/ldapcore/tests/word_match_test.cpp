// The word-wise matcher both stores use.
#include "ldapcore/word_match.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
  const char* value;
  const char* pattern;
  bool matches;
};

const MatchCase kWordCases[] = {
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
    {"abcbc", "a*c", false},
    {"abc", "a?c", true},
    {"abc", "????", false},
    {"xy", "y*", false},
    {"", "*", true},
    {"", "", true},
    {"a b", "", true},
    {"ab", "", false},
    {"John Smith", "jo*", true},
    {"John Smith", "smith", true},
    {"John Smith", "mith", false},
    {"John Smith", "john smith", true},
    {"cn=x,dc=dom1,dc=Vela", "*dc=dom1,*", true},
    {"cn=x,dc=dom11,dc=Vela", "*dc=dom1,*", false},
    // An escaped wildcard is an ordinary character, found or not found.
    {"a*c", "a\\*c", true},
    {"abc", "a\\*c", false},
    {"star*", "\\*", false},
    {"*", "\\*", true},
    {"plain", "\\*", false},
    {"plain", "*\\**", false},
    {"with * inside", "*\\**", true},
    {"with*inside", "*\\**", true},
    {"plain", "\\?", false},
    {"why ?", "*\\?", true},
    {"back\\slash", "*\\\\*", true},
    {"plain", "*\\\\*", false},
};

class WordMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(WordMatch, MatchesWordByWord) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(ldapcore::matchWords(c.value, c.pattern), c.matches)
      << '"' << c.value << "\" ~ \"" << c.pattern << '"';
}

INSTANTIATE_TEST_SUITE_P(Table, WordMatch, testing::ValuesIn(kWordCases));

}  // namespace
