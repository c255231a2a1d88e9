/*
 * Checks the directive parser from source text to finished nodes: each test writes a member, opens
 * a small source, scans the first token and passes it to parse_directive. The tests then look at
 * the head of the directive chain, the returned token and the number of messages. Because the
 * parser's state outlives a call, a test that parses several statements resets the scanner between
 * them.
 */
#include "directive/directive_parser.h"
#include "support/tests/frontend_fixture.h"
#include "tree/operand_words.h"

namespace vobcbl {
namespace {

class DirectiveParserTest : public testing::FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    start_directives();
  }
  // Scans up to the statement's first token and parses the statement.
  int parse(const std::string& statement) {
    write_file("A", "       05  FROM-A PIC X.\n");
    search_test_folder();
    // Eleven spaces put the statement in column 12, where Area B begins. Tests that need another
    // column start their text with a line break.
    open_source("           " + statement + "\n");
    const int first = NextToken();
    return parse_directive(first);
  }
  // Gives the newest statement, or null when that is not a COPY.
  n_s_copy* copy() { return as<n_s_copy>(directive_chain(), k_s_copy); }
  std::string name_text(Tree t) {
    if (auto* n = as<n_name>(t, k_name)) return std::string(ident_text(n->ident));
    return "?";
  }
  // Counts from 0 in source order. The closing node is of another type, so an index one past the
  // last phrase gives null.
  n_copy_replacing* phrase(int index) {
    Tree p = copy()->replacing;
    for (int i = 0; i < index; ++i) p = list_next(p);
    return as<n_copy_replacing>(p, k_copy_replacing);
  }
};

TEST_F(DirectiveParserTest, CopyOfAMember) {
  EXPECT_EQ(parse("COPY A."), tPeriod);
  ASSERT_NE(copy(), nullptr);
  EXPECT_EQ(name_text(copy()->text_name), "A");
  EXPECT_EQ(static_cast<n_name*>(copy()->text_name)->object, object_mark());
  EXPECT_EQ(copy()->option, 0);
  EXPECT_TRUE(is_type(copy()->replacing, k_nocopy_replacing));
  EXPECT_EQ(copy_chain(), directive_chain());
  EXPECT_EQ(copy()->chained, 1);
  EXPECT_NE(copy()->file, no_ident);
  // The first statement parsed has no predecessor, so its successor is the closing node.
  EXPECT_TRUE(is_type(copy()->next, k_nostatement));
  // The member's text follows.
  EXPECT_EQ(NextToken(), tLevelNumber);
  EXPECT_EQ(NextToken(), tName);
  EXPECT_EQ(ident_text(Attribute.value1), "FROM-A");
  EXPECT_EQ(message_count(kError), 0);
}

TEST_F(DirectiveParserTest, TextNamesAndOptions) {
  EXPECT_EQ(parse("COPY 'A'."), tPeriod);
  EXPECT_EQ(ident_text(static_cast<n_name*>(copy()->text_name)->ident), "A");
  EXPECT_NE(copy()->file, no_ident);
  // The next parse opens a new source, so the scanner must first let go of the one in use.
  ResetScanner();
  EXPECT_EQ(parse("COPY A OF B SUPPRESS."), tPeriod);
  auto* q = as<n_qualification>(copy()->text_name, k_qualification);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(ident_text(q->ident), "A");
  EXPECT_EQ(name_text(q->qualifier), "B");
  // The code comes from dir_of; IN would give 0.
  EXPECT_EQ(q->of_in, 1);
  EXPECT_EQ(copy()->option, 242);
  EXPECT_NE(copy()->file, no_ident);
  ResetScanner();
  EXPECT_EQ(parse("COPY A FROM DICTIONARY."), tPeriod);
  EXPECT_EQ(copy()->option, 307);
  EXPECT_EQ(message_count(kError), 0);
  ResetScanner();
  EXPECT_EQ(parse("COPY ''."), tPeriod);
  EXPECT_EQ(static_cast<n_name*>(copy()->text_name)->ident, no_ident);
  // An empty name opens no member, yet the statement node is still built.
  EXPECT_EQ(copy()->file, no_ident);
}

TEST_F(DirectiveParserTest, ReplacingPhrasesInSourceOrder) {
  EXPECT_EQ(parse("COPY A REPLACING ==X Y== BY ==Z== LEADING ==P== BY Q."), tPeriod);
  n_copy_replacing* first = phrase(0);
  n_copy_replacing* second = phrase(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->from_is_text, 1);
  EXPECT_EQ(first->to_is_text, 1);
  EXPECT_EQ(first->mode, 0);
  EXPECT_EQ(string_text(static_cast<n_pseudo_text*>(first->to)->text), "Z");
  // The second word of ==X Y== carries the mark because a blank stands before it.
  auto* y = static_cast<n_expression_word*>(list_next(first->from));
  EXPECT_EQ(y->word, kWhiteSpaceMark);
  // LEADING sets the mode of its own phrase only; the first phrase stays at 0.
  EXPECT_EQ(second->mode, 86);
  EXPECT_EQ(second->to_is_text, 0);
  EXPECT_EQ(name_text(second->to), "Q");
  EXPECT_TRUE(is_type(list_next(second), k_nocopy_replacing));
  EXPECT_EQ(message_count(kError), 0);
}

// Three readings of a parenthesis after A: (1:2) is a reference modifier, (1 2) is a list of two
// subscripts, and "( BY" does not belong to A at all.
TEST_F(DirectiveParserTest, OperandsAfterBy) {
  EXPECT_EQ(parse("COPY A REPLACING ==X== BY A(1:2) ==Y== BY A(1 2)\n"
                  "               ==W== BY A ( BY ==V==."),
            tPeriod);
  auto* ref = as<n_ref_modification>(phrase(0)->to, k_ref_modification);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(static_cast<n_integer*>(static_cast<n_expression*>(ref->bounds)->item)->value, 1);
  EXPECT_EQ(
      static_cast<n_integer*>(static_cast<n_expression*>(list_next(ref->bounds))->item)->value, 2);
  auto* sub = as<n_subscription>(phrase(1)->to, k_subscription);
  ASSERT_NE(sub, nullptr);
  // Two steps along the list reach the closing node, so there are exactly two subscripts and "1 2"
  // was not read as one expression.
  EXPECT_TRUE(is_type(list_next(list_next(sub->subscripts)), k_noexpression_l));
  EXPECT_EQ(name_text(phrase(2)->to), "A");
  // "(" became the next phrase's operand.
  EXPECT_EQ(
      string_text(
          static_cast<n_pseudo_text*>(static_cast<n_expression*>(phrase(3)->from)->item)->text),
      "(");
  EXPECT_EQ(message_count(kError), 0);
}

// CURRENT-DATE takes no arguments, so (1:8) has to become a modifier around the call, while the
// (Z) after LENGTH has to become its argument list.
TEST_F(DirectiveParserTest, FunctionsInSubscripts) {
  EXPECT_EQ(parse("COPY A REPLACING ==X== BY T(FUNCTION CURRENT-DATE (1:8))\n"
                  "               ==Y== BY T(FUNCTION LENGTH(Z))."),
            tPeriod);
  auto* first = as<n_subscription>(phrase(0)->to, k_subscription);
  ASSERT_NE(first, nullptr);
  auto* ref = as<n_ref_modification>(static_cast<n_expression*>(first->subscripts)->item,
                                     k_ref_modification);
  ASSERT_NE(ref, nullptr);
  auto* date = as<n_function_call>(ref->modified, k_function_call);
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(ident_text(date->ident), "CURRENT-DATE");
  EXPECT_TRUE(is_type(date->arguments, k_noexpression_l));
  auto* second = as<n_subscription>(phrase(1)->to, k_subscription);
  ASSERT_NE(second, nullptr);
  auto* length =
      as<n_function_call>(static_cast<n_expression*>(second->subscripts)->item, k_function_call);
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(ident_text(length->ident), "LENGTH");
  EXPECT_TRUE(is_type(length->arguments, k_expression));
  EXPECT_TRUE(is_type(list_next(length->arguments), k_noexpression_l));
  EXPECT_EQ(message_count(kError), 0);
}

TEST_F(DirectiveParserTest, InclureWithOptions) {
  write_file("M", "       05  B PIC X.\n");
  // The line break ends the indented first line, and six spaces then put the asterisk in column 7.
  EXPECT_EQ(parse("\n      *INCLURE M I 2 P X."), tPeriod);
  auto* inclure = as<n_s_inclure>(directive_chain(), k_s_inclure);
  ASSERT_NE(inclure, nullptr);
  EXPECT_EQ(inclure->level_shift, 2);
  EXPECT_EQ(inclure->prefix, 'X');
  EXPECT_NE(inclure->file, no_ident);
  // The prefix and the shift must reach the include level as well as the node, which happens only
  // when the member was opened.
  EXPECT_EQ(include_prefix(), 'X');
  EXPECT_EQ(level_shift(), 2);
}

TEST_F(DirectiveParserTest, NamesInAreaA) {
  // Seven spaces put A, == and X in column 8, the start of Area A, where a name could be taken for
  // something other than an operand.
  EXPECT_EQ(parse("COPY\n       A REPLACING\n       ==\n       X Y== BY Z."), tPeriod);
  EXPECT_EQ(name_text(copy()->text_name), "A");
  Tree words = phrase(0)->from;
  EXPECT_EQ(name_text(static_cast<n_expression*>(words)->item), "X");
  EXPECT_EQ(message_count(kError), 0);
}

TEST_F(DirectiveParserTest, OtherTokensParseNothing) {
  EXPECT_EQ(parse("COPY A."), tPeriod);
  Tree chain = directive_chain();
  // The result is the period stored by the COPY before it, not the tName passed in.
  EXPECT_EQ(parse_directive(tName), tPeriod);
  EXPECT_EQ(directive_chain(), chain);
}

TEST_F(DirectiveParserTest, ASyntaxErrorIsReportedAndRepaired) {
  // BY and its operand are missing. One message is expected, not a series, and the parser still
  // comes to the period with a COPY node built.
  EXPECT_EQ(parse("COPY A REPLACING ==X== ."), tPeriod);
  EXPECT_EQ(message_count(kError), 1);
  EXPECT_NE(copy(), nullptr);
}

}  // namespace
}  // namespace vobcbl
