/*
 * Pins the current grammar from two sides. The table tests go through parseText and compare
 * printed trees or printed errors, which covers precedence, filters, omitted arguments and error
 * positions. The SyntaxTree tests call parse directly, because the printed form leaves out node
 * offsets and says nothing of the root after a failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "grammar/parse_context.h"
#include "grammar/tests/tree_printer.h"

namespace {

// The second field holds the expected tree in one suite and the expected error text in the other.
struct GrammarCase {
  const char16_t* text;
  const char* tree;
};

class CurrentGrammar : public testing::TestWithParam<GrammarCase> {};

TEST_P(CurrentGrammar, BuildsTheTree) {
  EXPECT_EQ(parseText(GetParam().text), GetParam().tree)
      << testing::PrintToString(std::u16string(GetParam().text).size());
}

// Several rows fix precedence that differs from C: -a * b negates the product, and a & b == c
// groups as (a&b)==c. An @attribute comparison after a field becomes part of that field, while
// after a call, as in f(x)[@a == 1], it stays an ordinary index expression. An omitted argument
// leaves no node, so f(, x) prints as f(x).
const GrammarCase kTrees[] = {
    {u"", "{}"},
    {u"  // only a comment\n /* and another */ ", "{}"},
    {u"x = 1", "{x=BigInteger(1)}"},
    {u"x = 1;", "{x=BigInteger(1)}"},
    {u";;", "{{};{}}"},
    {u"x = 1; y = 2;", "{x=BigInteger(1);y=BigInteger(2)}"},
    {u"x ?= y", "{x?=y}"},
    {u"-a * b", "{-((a*b))}"},
    {u"-a + b", "{(-(a)+b)}"},
    {u"!a * b", "{(!(a)*b)}"},
    {u"!a == b", "{(!(a)==b)}"},
    {u"a || b && c", "{(a||(b&&c))}"},
    {u"a & b == c", "{((a&b)==c)}"},
    {u"a - b - c", "{((a-b)-c)}"},
    {u"a == b == c", "{((a==b)==c)}"},
    {u"a lt b AND not c", "{((a<b)&&!(c))}"},
    {u"a.b.c", "{((a.b).c)}"},
    {u"a.f(1)", "{m:f(a,BigInteger(1))}"},
    {u"f(1).g", "{(f(BigInteger(1)).g)}"},
    {u"#target.x = #source.y", "{(#target.x)=(#source.y)}"},
    {u"#source[*]", "{all(#source)}"},
    {u"#source.item[@type == \"A\"]", "{(#source.item[@type=String(A)])}"},
    {u"#source.item[@type eq 3]", "{(#source.item[@type=BigInteger(3)])}"},
    {u"item[@type == NOTHING]", "{item[@type=NOTHING]}"},
    {u"#source.item[i > 2]", "{(#source.item)[(i>BigInteger(2))]}"},
    {u"f(x)[@a == 1]", "{f(x)[(@a==BigInteger(1))]}"},
    {u"if(c, a, b)", "{if(c,a,b)}"},
    {u"if(c, )", "{if(c)}"},
    {u"if(c, , x)", "{if(c,x)}"},
    {u"f(, x)", "{f(x)}"},
    {u"f()", "{f()}"},
    {u"global g; local l = 5;", "{global g;local l=BigInteger(5)}"},
    {u"'or'.'a.b' = null", "{('or'.'a.b')=NOTHING}"},
    {u"x = true + false", "{x=(Boolean(true)+Boolean(false))}"},
    {u"NOTHINGS", "{NOTHINGS}"},
};
INSTANTIATE_TEST_SUITE_P(Trees, CurrentGrammar, testing::ValuesIn(kTrees));

class CurrentGrammarErrors : public testing::TestWithParam<GrammarCase> {};

TEST_P(CurrentGrammarErrors, FailsWithPositionAndMessage) {
  EXPECT_EQ(parseText(GetParam().text), GetParam().tree);
}

// Columns count from 1 and point at the offending token: in a = b = c the second = is at offset 6,
// so column 7. A second statement without its closing semicolon reports column -1. Errors that
// carry no message still end in the space parseText puts before it.
const GrammarCase kGrammarErrors[] = {
    {u"x = 1; y = 2", "error 1:-1 "},
    {u"a = b = c", "error 1:7 "},
    {u"(a = b)", "error 1:4 "},
    {u"if(c)", "error 1:5 "},
    {u"f(x, )", "error 1:6 "},
    {u"f(x,, y)", "error 1:5 "},
    {u"#source.item[@type == L]", "error 1:14 XML filter should be [@attr==value]"},
    {u"item[i == 2]", "error 1:6 XML filter should be [@attr==value]"},
    {u"(a + b)[@x == 1]", "error 1:9 XML filter should be [@attr==value]"},
    {u"a[1][@x == 1]", "error 1:6 XML filter should be [@attr==value]"},
    {u"x = while", "error 1:5 'while' is a reserved keyword."},
    {u"x = {", "error 1:5 Unexpected character '{'."},
    {u"x = 1 +\n", "error 1:7 "},
};
INSTANTIATE_TEST_SUITE_P(Errors, CurrentGrammarErrors, testing::ValuesIn(kGrammarErrors));

std::u16string nested(int pairs, const std::u16string& inner) {
  return std::u16string(static_cast<size_t>(pairs), u'(') + inner +
         std::u16string(static_cast<size_t>(pairs), u')');
}

TEST(CurrentGrammarLimits, NestingDepthOf147PairsIsTheDeepestAccepted) {
  EXPECT_EQ(parseText(nested(147, u"x")), "{x}");
  // The error falls on the first closing parenthesis: 148 opening ones and x fill columns 1 to
  // 149.
  EXPECT_EQ(parseText(nested(148, u"x")), "error 1:150 Parser stack overflow");
}

TEST(SyntaxTree, MethodCallKeepsReceiverFirstAndOffsets) {
  ZemMpStTree tree;
  VobRc rc;
  int32_t line = 0, column = 0;
  ASSERT_TRUE(tree.parse(rc, line, column, u"a.f(b)", kZemMpVersion320));
  const auto& statement =
      static_cast<const ZemMpStExprStmt&>(*tree.getRoot()->getStatements().at(0));
  // The type is asserted first because the static_cast below is valid only for a call node.
  ASSERT_EQ(statement.getExpression().getType(), ZEMMPST_TYPEID(ZemMpStCall));
  const auto& call = static_cast<const ZemMpStCall&>(statement.getExpression());
  EXPECT_TRUE(call.isMethod());
  // Offsets count from 0, unlike the columns in error texts: f is at 2 and the closing parenthesis
  // at 5.
  EXPECT_EQ(call.getStart(), 2);
  EXPECT_EQ(call.getEnd(), 5);
  ASSERT_EQ(call.getArgs().getArgs().size(), 2u);
  EXPECT_EQ(printTree(*call.getArgs().getArgs()[0]), "a");
  // An expression statement has no offset of its own and reports -1; positions come from the
  // expression inside it.
  EXPECT_EQ(statement.getStart(), -1);
}

TEST(SyntaxTree, DeclarationAndAssignmentOffsets) {
  ZemMpStTree tree;
  VobRc rc;
  int32_t line = 0, column = 0;
  ASSERT_TRUE(tree.parse(rc, line, column, u"local l = 5; x ?= y;", kZemMpVersion320));
  const auto& statements = tree.getRoot()->getStatements();
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[0]->getStart(), 0);
  EXPECT_EQ(statements[0]->getEnd(), 10);  // start of the initial value
  // An assignment's offsets cover its operator, not its operands: the two characters of ?= sit at
  // 15 and 16.
  EXPECT_EQ(statements[1]->getStart(), 15);
  EXPECT_EQ(statements[1]->getEnd(), 16);
}

TEST(SyntaxTree, FailedParseFreesUnattachedNodes) {
  // Run under the address sanitizer: nodes made before the error are
  // freed with the tree.
  ZemMpStTree tree;
  VobRc rc;
  int32_t line = 0, column = 0;
  // The + has no right operand, so the parse fails after the call and its arguments have been
  // read.
  EXPECT_FALSE(tree.parse(rc, line, column, u"f(a, b.c, \"s\", 1.5) +", kZemMpVersion320));
  EXPECT_EQ(rc.getRc(), 20001);
  EXPECT_EQ(tree.getRoot(), nullptr);
}

}  // namespace

namespace {
TEST(CurrentGrammarLiterals, RejectedLiteralEndsTheParseAtItsStart) {
  EXPECT_EQ(parseText(u"x = 1 +\n  1e999"), "error 2:3 String contains an invalid number: 1e999.");
}
}  // namespace
