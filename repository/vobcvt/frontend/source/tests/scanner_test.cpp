/*
 * Feeds short COBOL texts to the scanner and compares the token codes, attributes and messages
 * that come back. Table-driven tests collect a text's codes with scan or codes; the others pull
 * tokens with NextToken and read the shared Attribute before asking for the next one. Loops over
 * several texts call ResetScanner after each, since their cases share one fixture.
 */
#include "names/terminals.h"
#include "support/tests/frontend_fixture.h"
#include "vela_test/user_locale.h"

namespace vobcbl {
namespace {

class ScannerTest : public testing::FrontendTest {
 protected:
  std::vector<int> scan(const std::string& text, bool free = false) {
    open_source(text, free);
    return codes();
  }
  // For names Attribute.value1 is an identifier number, for literals and numbers a string
  // reference. The two tables number their texts separately, so the wrong helper would look up an
  // unrelated text.
  std::string string_of(uint32_t ref) { return std::string(string_text(ref)); }
  std::string ident_of(uint32_t id) { return std::string(ident_text(id)); }
};

using Codes = std::vector<int>;

TEST_F(ScannerTest, TokenSequences) {
  // The text "05  A PIC X(10)." reads as level number 6, name 1, PIC 191, then the picture in
  // pieces: X as name 1, "(" 285, 10 as 6, ")" 286. Code 306 closes the picture before the period,
  // 12.
  struct Case {
    const char* text;
    // 01 and 49 give code 6, while 50, 0 and 666 fall outside the level numbers and give 3; 66,
    // 77, 78 and 88 have codes of their own, 291 to 294.
    Codes codes;
  } cases[] = {
      {"       05  A PIC S9(5)V99 VALUE 1.5.\n", {6, 1, 191, 1, 285, 6, 286, 1, 306, 268, 7, 12}},
      {"       05  A PIC X(10).\n", {6, 1, 191, 1, 285, 6, 286, 306, 12}},
      {"       05  A PIC X(10). \n", {6, 1, 191, 1, 285, 6, 286, 306, 12}},
      {"           PIC 9,999.99.\n", {191, 3, 302, 3, 7, 306, 12}},
      {"           PIC Z.ZZ.\n", {191, 1, 305, 1, 306, 12}},
      {"           PIC IS X.\n", {191, 132, 1, 306, 12}},
      {"           01 49 50 0 66 77 78 88 666\n", {6, 6, 3, 3, 291, 292, 293, 294, 3}},
      {"           1,5 1.5e3\n", {3, 6, 7}},
      {"           12-34 1-2-A 1E5 A-\n", {2, 1, 1, 1, 295}},
      {"           +12 -3 + - ** <= <> >= == = < > ( ) : & / *\n",
       {4, 5, 287, 295, 298, 290, 288, 289, 301, 282, 283, 284, 285, 286, 296, 297, 300, 299}},
      {"           ==== X'0F' N'AB' =X'1'\n", {301, 301, 8, 8, 282, 8}},
      {"           ! # @\n", {11, 11, 11}},
      {"           A ; B , C\n", {1, 1, 1}},
      {"      * comment line\n           A\n", {1}},
      {"           A *> inline\n           B\n", {1, 1}},
      {"           NOTE this is all. A\n", {1}},
      {"           EJECT. SKIP1 SKIP3. A TITLE rest of line\n           B\n", {1, 1}},
      {"           EXEC SQL INCLUDE X END-EXEC.\n", {10, 12}},
      {"           COPY A. INCLUDE B.\n", {63, 1, 12, 63, 1, 12}},
      {"           REPLACE OFF.\n", {211, 176, 12}},
      {"           $\n", {1}},
      {"      $\n", {304}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan(c.text), c.codes) << c.text;
    ResetScanner();
  }
}

TEST_F(ScannerTest, AttributesOfOneEntry) {
  open_source("       05  A PIC S9(5)V99 VALUE 1.5.\n");
  ASSERT_EQ(NextToken(), tLevelNumber);
  EXPECT_EQ(string_of(Attribute.value1), "05");
  EXPECT_EQ(Attribute.value2, 5u);
  EXPECT_EQ(Attribute.Position.Column, 8);
  // Columns count from 1 and the end position is inclusive: after seven blanks, "05" fills columns
  // 8 and 9.
  EXPECT_EQ(Attribute.EndPosition.Column, 9);
  ASSERT_EQ(NextToken(), tName);
  EXPECT_EQ(ident_of(Attribute.value1), "A");
  EXPECT_EQ(Attribute.Position.Column, 12);
  ASSERT_EQ(NextToken(), kwPICTURE);
  ASSERT_EQ(NextToken(), tName);
  EXPECT_EQ(ident_of(Attribute.value2), "S9");
  // Skips the rest of the picture: "(", 5, ")", V99 and the end-of-picture token.
  for (int i = 0; i < 5; ++i) NextToken();
  ASSERT_EQ(NextToken(), kwVALUE);
  ASSERT_EQ(NextToken(), tReal);
  EXPECT_EQ(string_of(Attribute.value1), "1.5");
}

// value1 numbers the normalised spelling and value2 the spelling as written. abc_def becomes
// ABC-DEF, so both words must share one number in value1.
TEST_F(ScannerTest, NamesAreUpperCasedWithHyphens) {
  open_source("           abc_def ABC-DEF Mixed-Case\n");
  ASSERT_EQ(NextToken(), tName);
  const uint32_t first = Attribute.value1;
  EXPECT_EQ(ident_of(Attribute.value2), "abc_def");
  ASSERT_EQ(NextToken(), tName);
  EXPECT_EQ(Attribute.value1, first);
  ASSERT_EQ(NextToken(), tName);
  EXPECT_EQ(ident_of(Attribute.value1), "MIXED-CASE");
}

TEST_F(ScannerTest, AreaA) {
  // Column 8 lies in area A and gives 304, column 12 gives the plain name, 1. In free format the
  // names at columns 4 and 5 fall on either side of the same distinction.
  EXPECT_EQ(scan("       NAME\n           NAME\n"), (Codes{304, 1}));
  ResetScanner();
  EXPECT_EQ(scan("   NAME\n    NAME\n\tNAME\n", true), (Codes{304, 1, 1}));
}

TEST_F(ScannerTest, AlphanumericLiterals) {
  // Delimiters, doubled quotes and the Z prefix stay in the token's text. The inner quotes of
  // '12'34'X' do not end the literal.
  open_source("           'AB''CD' \"Q\" Z'N' '12'34'X'\n");
  ASSERT_EQ(NextToken(), tString);
  EXPECT_EQ(string_of(Attribute.value1), "'AB''CD'");
  ASSERT_EQ(NextToken(), tString);
  EXPECT_EQ(string_of(Attribute.value1), "\"Q\"");
  ASSERT_EQ(NextToken(), tString);
  EXPECT_EQ(string_of(Attribute.value1), "Z'N'");
  ASSERT_EQ(NextToken(), tString);
  EXPECT_EQ(string_of(Attribute.value1), "'12'34'X'");
}

TEST_F(ScannerTest, LongLiteralKeeps4096Characters) {
  // 5000 characters on continuation lines of 60.
  std::string source = "           '" + std::string(60, 'x') + "\n";
  // The opening line and 82 continuation lines carry 83 * 60 = 4980 characters; the last line adds
  // the remaining 20.
  for (int i = 1; i < 5000 / 60; ++i) source += "      -    '" + std::string(60, 'x') + "\n";
  source += "      -    '" + std::string(5000 % 60, 'x') + "'.\n";
  open_source(source);
  ASSERT_EQ(NextToken(), tString);
  const std::string text = string_of(Attribute.value1);
  // 4096 characters plus the two quotes. The surplus is dropped, yet scanning goes on behind the
  // real closing quote, at the period.
  EXPECT_EQ(text.size(), 4098u);
  EXPECT_EQ(text.back(), '\'');
  EXPECT_EQ(NextToken(), tPeriod);
}

// A continued literal runs to column 72 of its line, also where the line
// is shorter; free format has no continuation lines.
TEST_F(ScannerTest, LiteralContinuation) {
  // The quote after VALUE stands in column 18 and ABC in 19 to 21, which leaves columns 22 to 72,
  // 51 blanks, as part of the literal.
  const std::string to72 = std::string(51, ' ');
  // 54 characters from column 19 end exactly at column 72, so this line gets no padding.
  const std::string full = "           VALUE '" + std::string(54, 'x') + "\n";
  struct Case {
    std::string text;
    bool free;
    // Where the first part already has its closing quote, 'ABC' and 'DEF' join without padding, in
    // both formats.
    std::string literal;
  } cases[] = {
      {"           VALUE 'ABC\n      -    'DEF'.\n", false, "'ABC" + to72 + "DEF'"},
      {"           VALUE 'ABC\r\n      -    'DEF'.\r\n", false, "'ABC" + to72 + "DEF'"},
      {"           VALUE 'ABC\n      * between\n      -    'DEF'.\n", false,
       "'ABC" + to72 + "DEF'"},
      {full + "      -    'DEF'.\n", false, "'" + std::string(54, 'x') + "DEF'"},
      {"           VALUE 'ABC'\n      -    'DEF'.\n", false, "'ABCDEF'"},
      {"VALUE 'ABC\n-'DEF'.\n", true, "'ABCDEF'"},
  };
  for (const Case& c : cases) {
    open_source(c.text, c.free);
    ASSERT_EQ(NextToken(), kwVALUE) << c.text;
    ASSERT_EQ(NextToken(), tString) << c.text;
    EXPECT_EQ(string_of(Attribute.value1), c.literal) << c.text;
    EXPECT_EQ(NextToken(), tPeriod) << c.text;
    EXPECT_EQ(message_count(kError), 0) << c.text;
    ResetScanner();
  }
}

TEST_F(ScannerTest, LiteralWithoutContinuationLine) {
  // Storing keeps the expected message off stderr; the count rises either way.
  store_messages(true);
  open_source("           'ABC\n           X.\n");
  ASSERT_EQ(NextToken(), tString);
  // Without a continuation line the literal ends with its own line, unpadded and without a closing
  // quote, and the next line is scanned as usual.
  EXPECT_EQ(string_of(Attribute.value1), "'ABC");
  EXPECT_EQ(message_count(kError), 1);
  EXPECT_EQ(NextToken(), tName);
}

TEST_F(ScannerTest, WordContinuation) {
  open_source("       05  LONG-NAME-PA\n      -    RT PIC X.\n");
  ASSERT_EQ(NextToken(), tLevelNumber);
  ASSERT_EQ(NextToken(), tName);
  EXPECT_EQ(ident_of(Attribute.value1), "LONG-NAME-PART");
  // The joined word keeps the position of its first part, not that of the continuation line.
  EXPECT_EQ(Attribute.Position.Line, 1u);
  EXPECT_EQ(Attribute.Position.Column, 12);
  EXPECT_EQ(NextToken(), kwPICTURE);
}

// A number continued on the next line keeps the entry's period that ends
// it; a separator with digits after it stays in the number.
TEST_F(ScannerTest, NumberContinuation) {
  // 12 and 345 join to 12345, code 3; 12 and .5 join to 12.5, code 7. The final 12 in each row is
  // the code of the period, which must not be drawn into the number.
  struct Case {
    const char* text;
    Codes codes;
  } cases[] = {
      {"           VALUE 12\n      -    345.\n", {268, 3, 12}},
      {"           VALUE 1.2\n      -    5.\n", {268, 7, 12}},
      {"           VALUE 12\n      -    .5.\n", {268, 7, 12}},
      {"           VALUE 12\n      -    345\n           .\n", {268, 3, 12}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan(c.text), c.codes) << c.text;
    EXPECT_EQ(message_count(kError), 0) << c.text;
    ResetScanner();
  }
}

TEST_F(ScannerTest, MessagesOfTheScanner) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"           A \x80 B\n", "illegal character"},
      {"           EXEC SQL SELECT\n", "unclosed EXEC"},
      {"           'open\n", "unclosed string"},
  };
  for (const Case& c : cases) {
    // Zeroes the counts of the previous case. It also turns storing off, so store_messages has to
    // come after it.
    begin_messages();
    store_messages(true);
    open_source(c.text, true);
    codes();
    EXPECT_EQ(message_count(kError), 1) << c.text;
    const std::string text = written_messages();
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    ResetScanner();
  }
}

// A host's decimal-comma locale does not turn "1.5" into an error.
TEST_F(ScannerTest, RealLiteralsUnderADecimalCommaLocale) {
  // Locale-dependent conversions such as strtod expect a comma here and would stop at the period
  // of "1.5".
  VELA_USER_LOCALE(german, "de_DE.UTF-8");
  for (const char* text : {"           1.5\n", "           12.75\n"}) {
    begin_messages();
    store_messages(true);
    open_source(text, true);
    EXPECT_EQ(codes(), Codes{tReal}) << text;
    EXPECT_EQ(message_count(kError), 0) << text << written_messages();
    ResetScanner();
  }
}

TEST_F(ScannerTest, ExecBlockAttribute) {
  open_source("           EXEC SQL INCLUDE X\n           END-EXEC.\n");
  ASSERT_EQ(NextToken(), tExecute);
  EXPECT_EQ(ident_of(Attribute.value1), "SQL");
  EXPECT_EQ(Attribute.Position.Column, 12);
  EXPECT_EQ(Attribute.EndPosition.Line, 2u);
  EXPECT_EQ(Attribute.EndPosition.Column, 19);
  Tree line = Attribute.lines;
  ASSERT_TRUE(is_type(line, k_text));
  // The prefix gives the line and column where the kept text starts: SQL ends in column 19, so the
  // text begins with the blank in column 20.
  EXPECT_EQ(string_text(static_cast<n_text*>(line)->content), "%1,20% INCLUDE X\n");
}

TEST_F(ScannerTest, CommentsAreCollected) {
  open_source("      * first\n           A.\n");
  EXPECT_EQ(NextToken(), tName);
  Tree comment = pending_comments();
  ASSERT_TRUE(is_type(comment, k_text));
  EXPECT_EQ(string_text(static_cast<n_text*>(comment)->content), "* first");
  EXPECT_EQ(static_cast<n_text*>(comment)->line, 1);
}

TEST_F(ScannerTest, CopyStatementMode) {
  open_source("           COPY a/b/c.cpy REPLACING ==X== BY ==Y== NOTE LEADING 77.\n");
  ASSERT_EQ(NextToken(), kwCOPY);
  // Switched on only after COPY itself has been read. In this mode slashes belong to a name, while
  // the period still ends it, so a/b/c.cpy gives three tokens.
  EnterCopyStatementMode();
  ASSERT_EQ(NextToken(), tName);
  EXPECT_EQ(ident_of(Attribute.value2), "a/b/c");
  EXPECT_EQ(NextToken(), tPeriod);
  EXPECT_EQ(NextToken(), tName);  // cpy
  EXPECT_EQ(NextToken(), tName);  // REPLACING is a name here
  EXPECT_EQ(NextToken(), tPseudoDelimiter);
  // Must be called between the opening delimiter and the text. It covers one pseudo-text: Y, read
  // later without the call, comes back as a plain name.
  EnterPseudoTextMode();
  ASSERT_EQ(NextToken(), tPseudoText);
  EXPECT_EQ(string_of(Attribute.value1), "X");
  EXPECT_EQ(NextToken(), tPseudoDelimiter);
  EXPECT_EQ(NextToken(), kwBY);
  EXPECT_EQ(NextToken(), tPseudoDelimiter);
  EXPECT_EQ(NextToken(), tName);
  EXPECT_EQ(NextToken(), tPseudoDelimiter);
  EXPECT_EQ(NextToken(), tName);  // NOTE is a name here
  EXPECT_EQ(NextToken(), kwLEADING);
  // Outside this mode 77 has a level code of its own.
  EXPECT_EQ(NextToken(), tUnsignedInteger);
  LeaveCopyStatementMode();
  EXPECT_EQ(NextToken(), tPeriod);
}

TEST_F(ScannerTest, IncludeLineOpensTheMember) {
  write_file("MEMB", "       05  B PIC X.\n");
  search_test_folder();
  open_source("-INC MEMB\n       01 A.\n");
  // The member's six tokens come first, then the main text goes on. B in column 12 is a plain
  // name, 1, but A in column 11 still lies in area A, 304.
  EXPECT_EQ(codes(), (Codes{6, 1, 191, 1, 306, 12, 6, 304, 12}));
}

}  // namespace
}  // namespace vobcbl
