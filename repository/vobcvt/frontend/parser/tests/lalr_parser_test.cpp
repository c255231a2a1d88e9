/*
 * Drives the parser over a toy grammar with lists of terminal codes instead of scanned text. The
 * fixture's parse() loads the global feed, clears toy::reduced, runs one parse and returns its
 * error count. The grammar's actions append to toy::reduced, so a test compares that log, the
 * error count and the stored messages with what the input should give. Feed and log are globals
 * shared by the tests, so both are reset before a parse whose results are compared.
 */
#include "parser/tests/toy_grammar.h"
#include "support/tests/frontend_fixture.h"

namespace vobcbl {
namespace {

// Tokens handed to the parser from a list, one column apart.
struct Feed {
  std::vector<int> codes;
  std::size_t next = 0;
  // Calls of feed_next, those past the end included; shows whether a token was fetched twice.
  std::size_t reads = 0;
};
Feed feed;
tScanAttribute feed_attribute;

// Past the end of the list it returns 0 and leaves next alone, so repeated reads give the end
// again at the same column.
int feed_next() {
  ++feed.reads;
  feed_attribute = tScanAttribute{};
  const uint16_t column = static_cast<uint16_t>(feed.next + 1);
  feed_attribute.Position = tPosition{1, column, make_ident("toy")};
  feed_attribute.EndPosition = feed_attribute.Position;
  return feed.next < feed.codes.size() ? feed.codes[feed.next++] : 0;
}

// Gives an empty attribute at the place of the token handed out last.
void feed_default(int, tScanAttribute& a) {
  a = tScanAttribute{};
  a.Position = feed_attribute.Position;
}

enum : int {
  N = tName,
  I = tUnsignedInteger,
  D = tPeriod,
  EQ = tEqual,
  L = tLeftParen,
  R = tRightParen
};

class LalrParserTest : public testing::FrontendTest {
 protected:
  int parse(std::vector<int> codes) {
    // The feed is global because TokenSource takes plain function pointers, which cannot carry a
    // reference to the fixture.
    feed = Feed{std::move(codes)};
    toy::reduced.clear();
    TokenSource source;
    source.next = &feed_next;
    source.attribute = &feed_attribute;
    source.default_attribute = &feed_default;
    LalrParser parser(toy_tables, source);
    const int errors = parser.Parse();
    capacity_ = parser.stack_room();
    return errors;
  }
  std::size_t capacity_ = 0;
};

using Reduced = std::vector<std::string>;

TEST_F(LalrParserTest, DecisionTakesBothBranches) {
  // After a name, "(" starts either a relation or a subscript. With "=" next, the trial parse
  // succeeds and the name is reduced as "bare"; with an integer next it fails and the name becomes
  // "subscripted".
  struct Case {
    std::vector<int> codes;
    Reduced reduced;
  } cases[] = {
      {{N, D}, {"bare", "item"}},
      {{N, L, EQ, I, R, D}, {"bare", "relation", "item"}},
      {{N, L, I, R, D}, {"subscripted", "item"}},
      {{N, L, I, R, L, EQ, I, R, D, N, D}, {"subscripted", "relation", "item", "bare", "item"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse(c.codes), 0);
    EXPECT_EQ(toy::reduced, c.reduced);
  }
  EXPECT_EQ(message_count(kError), 0);
}

TEST_F(LalrParserTest, AnErrorInsideATrialIsSilentAndTheTokensAreReadAgain) {
  store_messages(true);
  // The trial fails at INT; the standard parse reads "(" and INT again.
  EXPECT_EQ(parse({N, L, I, R, D}), 0);
  EXPECT_EQ(toy::reduced, (Reduced{"subscripted", "item"}));
  EXPECT_EQ(message_count(kError), 0);
  EXPECT_EQ(message_count(kInformation), 0);
  EXPECT_EQ(feed.reads, 6u);  // five tokens and the end, each read once
}

TEST_F(LalrParserTest, DeepNestingGrowsTheStacks) {
  // The 300 open parentheses lie on the stack together: more than the initial 200 entries, fewer
  // than 400.
  std::vector<int> codes(300, L);
  codes.push_back(N);
  codes.insert(codes.end(), 300, R);
  codes.push_back(D);
  EXPECT_EQ(parse(codes), 0);
  EXPECT_EQ(capacity_, 400u);  // 200, then doubled once
  EXPECT_EQ(std::count(toy::reduced.begin(), toy::reduced.end(), "nested"), 300);
}

TEST_F(LalrParserTest, SyntaxErrorIsReportedSkippedAndRepaired) {
  store_messages(true);
  // A "=" where a name or "." belongs: reported, skipped to ".".
  EXPECT_EQ(parse({N, EQ, I, D, N, D}), 1);
  EXPECT_EQ(message_count(kError), 1);
  // The name before the error still completes its item at the first ".", and the item after it
  // parses normally.
  EXPECT_EQ(toy::reduced, (Reduced{"bare", "item", "bare", "item"}));
  const std::string text = written_messages();
  EXPECT_NE(text.find("found/expected : = / . ("), std::string::npos) << text;
}

TEST_F(LalrParserTest, EmptyInputIsRepairedByInsertion) {
  store_messages(true);
  EXPECT_EQ(parse({}), 1);
  EXPECT_EQ(message_count(kRepair), 2);  // name and "." inserted
  EXPECT_EQ(toy::reduced, (Reduced{"bare", "item"}));
}

TEST_F(LalrParserTest, MissingClosingParenthesisIsInserted) {
  store_messages(true);
  EXPECT_EQ(parse({L, N, D}), 1);
  EXPECT_EQ(message_count(kRepair), 1);
  EXPECT_EQ(toy::reduced, (Reduced{"bare", "nested", "item"}));
}

TEST_F(LalrParserTest, LookAheadReadsIntoTheBuffer) {
  feed = Feed{{N, L, I, R, D}};
  TokenSource source;
  source.next = &feed_next;
  source.attribute = &feed_attribute;
  source.default_attribute = &feed_default;
  LalrParser parser(toy_tables, source);
  EXPECT_EQ(parser.Parse(), 0);
  // After the end of input more look-ahead gives the end again.
  EXPECT_EQ(parser.LookAhead(3), 0);
}

}  // namespace
}  // namespace vobcbl
