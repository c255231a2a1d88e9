/*
 * Parses short texts with the grammar for version 310 and compares the printed result with an
 * expected string. Trees and errors share one table because parseText returns both as text. A
 * separate test pins the deepest nesting.
 */
#include <gtest/gtest.h>

#include <string>

#include "grammar/tests/tree_printer.h"

namespace {

// Must stay below kZemMpVersion320, or parse would pick the current grammar.
constexpr int kVersion31 = 310;

struct CompatCase {
  const char16_t* text;
  const char* tree;
};

class CompatGrammar : public testing::TestWithParam<CompatCase> {};

TEST_P(CompatGrammar, ParsesLikeTheOlderLanguage) {
  EXPECT_EQ(parseText(GetParam().text, kVersion31), GetParam().tree);
}

// In this grammar x = a = b compares, giving x=(a==b), and while is an ordinary name; the current
// grammar rejects both.
const CompatCase kCases[] = {
    {u"", "{}"},
    {u"x = 1", "{x=BigInteger(1)}"},
    {u"#target.a = #source.b", "{(#target.a)=(#source.b)}"},
    {u"f(1, 2)", "{f(BigInteger(1),BigInteger(2))}"},
    {u"f(x).y = 1", "{(f(x).y)=BigInteger(1)}"},
    {u"x = TRUE", "{x=Boolean(true)}"},
    {u"x = False", "{x=Boolean(false)}"},
    {u"x = null", "{x=null}"},
    {u"#target.y = if(c, 1, 2)", "{(#target.y)=if(c,BigInteger(1),BigInteger(2))}"},
    {u"x = a = b", "{x=(a==b)}"},
    {u"x = a == b", "{x=(a==b)}"},
    {u"#target.r = f(x).n", "{(#target.r)=(f(x).n)}"},
    {u"x = f(, y)", "{x=f(y)}"},
    {u"x = -a * b", "{x=-((a*b))}"},
    {u"x = p.m(1)[*]", "{x=all(m:m(p,BigInteger(1)))}"},
    {u"x = while", "{x=while}"},
    {u"f(1) + 1", "error 1:6 "},
    {u"x == 1", "error 1:3 "},
    {u"x = 1;", "error 1:6 Unexpected character ';'."},
    {u"x ?= 1", "error 1:3 Unexpected character '?'."},
    {u"global g", "error 1:8 "},
    {u"#target.r = (x).n", "error 1:16 "},
    {u"x = 1.b", "error 1:6 "},
};
INSTANTIATE_TEST_SUITE_P(Cases, CompatGrammar, testing::ValuesIn(kCases));

TEST(CompatGrammarLimits, NestingDepthOf145PairsIsTheDeepestAccepted) {
  auto nested = [](int pairs) {
    return u"x = " + std::u16string(static_cast<size_t>(pairs), u'(') + u"y" +
           std::u16string(static_cast<size_t>(pairs), u')');
  };
  EXPECT_EQ(parseText(nested(145), kVersion31), "{x=y}");
  // Column 152 is the first closing parenthesis: 4 characters of prefix, 146 opening parentheses
  // and y fill columns 1 to 151.
  EXPECT_EQ(parseText(nested(146), kVersion31), "error 1:152 Parser stack overflow");
}

}  // namespace
