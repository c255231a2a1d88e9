#include "names/terminals.h"
#include "support/tests/frontend_fixture.h"

namespace vobcbl {
namespace {

class KeywordTableTest : public testing::FrontendTest {
 protected:
  // The token the scanner gives a word: a keyword's terminal, else name.
  int token_of(const std::string& source) {
    open_source("       " + source + "\n", false);
    const int code = NextToken();
    ResetScanner();
    return code;
  }
};

TEST_F(KeywordTableTest, SpellingsAndSynonyms) {
  struct Case {
    const char* word;
    int token;
  } cases[] = {
      {"    COMP-3", 52},          {"    comp-3", 52},     {"    comp_3", 52},
      {"    COMPUTATIONAL-3", 52}, {"    ZERO", 279},      {"    ZEROS", 281},
      {"    ZEROES", 281},         {"    PIC", 191},       {"    THRU", 253},
      {"    THROUGH", 253},        {"    COMP-9", tName},  {"    CORR", tName},
      {"    TITLES", tName},       {"    VALUE", kwVALUE}, {"    NULLS", 169},
      {"    NULL", 168},
  };
  for (const Case& c : cases) EXPECT_EQ(token_of(c.word), c.token) << c.word;
}

TEST_F(KeywordTableTest, TokenZeroWordsAreNamesForTheWordRule) {
  for (const char* word :
       {"EJECT", "TITLE", "CORR", "EOP", "UNIT", "EXEC", "OTHERWISE", "TIMEOUT", "NOTE", "SKIP1"})
    EXPECT_EQ(keyword_token(make_ident(word)), 0) << word;
  EXPECT_TRUE(keyword_active(make_ident("EJECT")));
}

TEST_F(KeywordTableTest, CopyStatementModeKnowsOnlyEightKeywords) {
  set_dialect_set(kDialectCopyStatement);
  int keywords = 0;
  for (tIdent id = 2; id <= last_keyword(); ++id)
    if (keyword_token(id) != 0) ++keywords;
  EXPECT_EQ(keywords, 8);
  EXPECT_EQ(keyword_token(make_ident("BY")), kwBY);
  EXPECT_EQ(keyword_token(make_ident("LEADING")), kwLEADING);
  EXPECT_EQ(keyword_token(make_ident("REPLACING")), 0);
  EXPECT_EQ(keyword_token(make_ident("COPY")), 0);
  EXPECT_FALSE(keyword_active(make_ident("NOTE")));
  set_dialect_set(kDialectAll);
}

TEST_F(KeywordTableTest, KeywordsHaveTheLowestIdentifiersAndNamesFollow) {
  EXPECT_EQ(last_keyword(), 306u);  // no_ident and 305 spellings
  EXPECT_GT(make_ident("CUSTOMER"), last_keyword());
  EXPECT_EQ(keyword_token(make_ident("CUSTOMER")), 0);
  EXPECT_EQ(TokenName(52), "COMPUTATIONAL-3");
  EXPECT_EQ(TokenName(0), "_EOF_");
  EXPECT_EQ(TokenName(304), "name in area A");
  EXPECT_EQ(TokenName(308), "_unknown_");
  EXPECT_EQ(TokenName(-1), "_unknown_");
}

}  // namespace
}  // namespace vobcbl
