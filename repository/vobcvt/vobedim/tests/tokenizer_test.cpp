// The tokenizer's cuts and the INI reader's lines, as tables of cases.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "string_tokenizer.h"

namespace {

// One call and what it must return, with the token expected afterwards.
struct Step {
  const char* delims;  // null: skipDelims(" ") instead of nextToken
  bool result;
  const char* token;
};

struct TokenCase {
  const char* line;
  std::vector<Step> steps;
};

TEST(StringTokenizerTest, CutsAtTheDelimitersOfEachCall) {
  // A failed call keeps the old token, hence "8" twice. In "EQ ( x y )" the blank ends the first
  // token, and with "()" as delimiters the blanks inside the brackets then belong to the second.
  // In "a;;b" one semicolon is consumed with "a" and the other is skipped before "b".
  const std::vector<TokenCase> cases = {
      {"  CHAR 8", {{" ", true, "CHAR"}, {" ", true, "8"}, {" ", false, "8"}}},
      {"A(B)", {{" (", true, "A"}, {" ()", true, "B"}, {nullptr, true, "B"}}},
      {"EQ ( x y )", {{" (", true, "EQ"}, {"()", true, " x y "}}},
      {"A (B", {{" (", true, "A"}, {" (", true, "B"}}},
      {"    ", {{nullptr, true, ""}, {" ", false, ""}}},
      {"a;;b", {{";", true, "a"}, {";", true, "b"}}},
  };
  for (const TokenCase& test : cases) {
    // One tokenizer serves all steps of a case, so each step starts at the position the previous
    // one left.
    VobStringTokenizer tokenizer(test.line);
    for (const Step& step : test.steps) {
      const bool result =
          step.delims ? tokenizer.nextToken(step.delims) : tokenizer.skipDelims(" ");
      EXPECT_EQ(result, step.result) << test.line;
      EXPECT_EQ(tokenizer.token(), step.token) << test.line;
    }
  }
  VobStringTokenizer spaces("   ");
  spaces.skipDelims(" ");
  // npos lies beyond any line, so the next request for a token fails at once.
  EXPECT_EQ(spaces.pos(), VobStringTokenizer::npos);
  EXPECT_THROW(spaces.nextTokenOrThrow(" "), VobStringTokenizer::TokenError);
}

TEST(StringTokenizerTest, ReadsLinesOfAnyEnding) {
  std::istringstream in("ab\r\n\r\n\n\nx");
  VobStringTokenizer tokenizer;
  const std::vector<std::string> expected = {"ab", "", "", "", "x"};
  for (const std::string& line : expected) {
    // The end of the stream may show only after the last line, which has no line feed and is still
    // delivered.
    ASSERT_FALSE(in.eof());
    EXPECT_TRUE(tokenizer.readLine(in, 100));
    EXPECT_EQ(tokenizer.line(), line);
  }
  EXPECT_TRUE(in.eof());
  EXPECT_FALSE(in.bad());

  // A line over the bound is refused, not read whole.
  std::istringstream longLine(std::string(50, 'x') + "\nnext");
  EXPECT_FALSE(tokenizer.readLine(longLine, 10));
  // 11 is the bound of 10 plus the one character readLine() takes before it gives up.
  EXPECT_LE(tokenizer.line().size(), 11u);
}

}  // namespace
