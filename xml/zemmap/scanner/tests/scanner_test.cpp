#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "scanner/map_scanner.h"
#include "scanner/text_position.h"

namespace {

const char* kindName(int kind) {
  switch (kind) {
    case ZEMMP_TOK_ID:
      return "ID";
    case ZEMMP_TOK_QUOTED:
      return "QUOTED";
    case ZEMMP_TOK_INTEGER:
      return "INTEGER";
    case ZEMMP_TOK_HEX:
      return "HEX";
    case ZEMMP_TOK_OCTAL:
      return "OCTAL";
    case ZEMMP_TOK_DECIMAL:
      return "DECIMAL";
    case ZEMMP_TOK_FLOAT:
      return "FLOAT";
    case ZEMMP_TOK_STRING:
      return "STRING";
    case ZEMMP_TOK_GLOBAL:
      return "GLOBAL";
    case ZEMMP_TOK_LOCAL:
      return "LOCAL";
    case ZEMMP_TOK_IF:
      return "IF";
    case ZEMMP_TOK_SOURCE:
      return "SOURCE";
    case ZEMMP_TOK_TARGET:
      return "TARGET";
    case ZEMMP_TOK_NOTHING:
      return "NOTHING";
    case ZEMMP_TOK_TRUE:
      return "TRUE";
    case ZEMMP_TOK_FALSE:
      return "FALSE";
    case ZEMMP_TOK_LE:
      return "<=";
    case ZEMMP_TOK_GE:
      return ">=";
    case ZEMMP_TOK_EQ:
      return "==";
    case ZEMMP_TOK_NE:
      return "!=";
    case ZEMMP_TOK_AND:
      return "&&";
    case ZEMMP_TOK_OR:
      return "||";
    case ZEMMP_TOK_COND_ASSIGN:
      return "?=";
    default:
      return nullptr;
  }
}

// Every token as "KIND" or "KIND:text" (and "=value" for numbers), or the
// error as "error L:C message".
std::string scanAll(ZemMpScanner& scanner) {
  std::ostringstream os;
  for (;;) {
    const int kind = scanner.next();
    if (kind == ZEMMP_TOK_END) break;
    if (!os.str().empty()) os << ' ';
    if (kind == ZEMMP_TOK_ERROR) {
      os << "error " << scanner.errorLine() << ':' << scanner.errorColumn() << ' '
         << scanner.errorMessage();
      break;
    }
    ZemMpToken* token = scanner.currentToken();
    const char* name = kindName(kind);
    if (name != nullptr)
      os << name;
    else
      os << static_cast<char>(kind);
    if (!token->text.empty()) os << ':' << token->text.toString();
    if (token->value) os << '=' << *token->value;
    scanner.release(token);
  }
  return os.str();
}

std::string scanCurrent(const std::u16string& text) {
  expr_scan scanner(text.c_str());
  return scanAll(scanner);
}

std::string scanCompat(const std::u16string& text) {
  expr31_scan scanner(text.c_str());
  return scanAll(scanner);
}

struct Case {
  std::u16string text;
  const char* tokens;
};

class CurrentTokens : public testing::TestWithParam<Case> {};
TEST_P(CurrentTokens, Scan) { EXPECT_EQ(scanCurrent(GetParam().text), GetParam().tokens); }

const Case kTokens[] = {
    {u"a.b", "ID:a . ID:b"},
    {u"NOTHINGS", "ID:NOTHINGS"},
    {u"NOTHING null Null nothing TRUE", "NOTHING NOTHING ID:Null ID:nothing ID:TRUE"},
    {u"NOT x not x Not x", "! ID:x ! ID:x ! ID:x"},
    {u"aNd Or LT le gt GE eq NE", "&& || < <= > >= == !="},
    {u"#source.x #sourceX #", "SOURCE . ID:x ID:#sourceX ID:#"},
    {u"@type xsd:date $count order-line a_1",
     "ID:@type ID:xsd:date ID:$count ID:order-line ID:a_1"},
    {u"global local if While", "GLOBAL LOCAL IF ID:While"},
    {u"'a.b' 'or'", "QUOTED:a.b QUOTED:or"},
    {u"<= < = ?= == != && || ; ~ ^", "<= < = ?= == != && || ; ~ ^"},
    {u"x // comment\ny", "ID:x ID:y"},
    {u"x /* a * \n */ y // open", "ID:x ID:y"},
    {u"\u00e9t\u00e9 \u00e9\u0300", "ID:\u00e9t\u00e9 ID:\u00e9\u0300"},
};
INSTANTIATE_TEST_SUITE_P(Tokens, CurrentTokens, testing::ValuesIn(kTokens));

const Case kNumbers[] = {
    {u"0", "OCTAL:0=UInt64(0)"},
    {u"017", "OCTAL:017=UInt64(15)"},
    {u"08 09", "INTEGER:08=BigInteger(8) INTEGER:09=BigInteger(9)"},
    {u"0x ", "OCTAL:0=UInt64(0) ID:x"},
    {u"0x1F", "HEX:0x1F=UInt64(31)"},
    {u"a.5", "ID:a DECIMAL:.5=Decimal(0.5)"},
    {u"1.", "INTEGER:1=BigInteger(1) ."},
    {u"1.5e3 2E-1", "FLOAT:1.5e3=Double(1.5E3) FLOAT:2E-1=Double(2.0E-1)"},
    {u"0xFFFFFFFFFFFFFFFF", "HEX:0xFFFFFFFFFFFFFFFF=UInt64(18446744073709551615)"},
    {u"0x1FFFFFFFFFFFFFFFF", "error 1:2 Extra digits in a hex integer."},
    {u"01777777777777777777777", "OCTAL:01777777777777777777777=UInt64(18446744073709551615)"},
    {u"02000000000000000000000", "error 1:1 Octal integer is too big."},
    {u"0123456701234567012345670", "error 1:3 Extra digits in an octal integer."},
    {u"x 1e999", "ID:x error 1:3 String contains an invalid number: 1e999."},
};
INSTANTIATE_TEST_SUITE_P(Numbers, CurrentTokens, testing::ValuesIn(kNumbers));

const Case kStrings[] = {
    {u"\"a\\\"b\"", "STRING:a\"b"},
    {u"\"\\x41\\0101\\h4a\"", "STRING:AAJ"},
    {u"\"a\\\nb\"", "STRING:ab"},
    {u"\"a\nb\"", "STRING:a\nb"},
    {u"\"\\t\\\\\"", "STRING:\t\\"},
    {u"x \"\\101\"", "ID:x error 1:4 Unknown escape character \\1"},
    {u"\"\\xg\"", "error 1:2 \\x sequence is not followed by the valid hex digit."},
    {u"\"\\0200000\"", "error 1:2 Character code is greater than \\0177777."},
    {u"x = \"open", "ID:x = error 1:5 Unterminated string literal"},
    {u"\"ends in \\", "error 1:1 Unterminated string literal"},
};
INSTANTIATE_TEST_SUITE_P(Strings, CurrentTokens, testing::ValuesIn(kStrings));

const Case kErrors[] = {
    {u"while", "error 1:1 'while' is a reserved keyword."},
    {u"x\n  default", "ID:x error 2:3 'default' is a reserved keyword."},
    {u"{", "error 1:1 Unexpected character '{'."},
    {u"a\fb", "ID:a error 1:2 Unexpected character '\\x000C'."},
    {u"?", "error 1:1 Unexpected character '?'."},
    {u"'' x", "error 1:1 Unexpected character '''."},
    {u"x /* open", "ID:x error 1:3 Unclosed comment."},
    {u"\u00b7", "error 1:1 Unexpected character '\\x00B7'."},
    {u"\u2028", "error 1:1 Unexpected character '\\x2028'."},
};
INSTANTIATE_TEST_SUITE_P(Errors, CurrentTokens, testing::ValuesIn(kErrors));

class CompatTokens : public testing::TestWithParam<Case> {};
TEST_P(CompatTokens, Scan) { EXPECT_EQ(scanCompat(GetParam().text), GetParam().tokens); }

const Case kCompat[] = {
    {u"global local if null while", "ID:global ID:local ID:if ID:null ID:while"},
    {u"TRUE False NOTHING", "TRUE FALSE NOTHING"},
    {u"and NOT", "&& !"},
    {u"x;", "ID:x error 1:2 Unexpected character ';'."},
    {u"x ?= 1", "ID:x error 1:3 Unexpected character '?'."},
};
INSTANTIATE_TEST_SUITE_P(Compat, CompatTokens, testing::ValuesIn(kCompat));

TEST(ScannerLimits, TokenBufferHolds1023Characters) {
  const std::u16string longest(1023, u'a');
  EXPECT_EQ(scanCurrent(longest + u" "), "ID:" + std::string(1023, 'a'));
  EXPECT_EQ(scanCurrent(std::u16string(1024, u'a')), "error 1:-1 Token buffer overflow");
  EXPECT_EQ(scanCurrent(u"x\n" + std::u16string(1024, u'9')),
            "ID:x error 2:-1 Token buffer overflow");
  const std::u16string literal = u"\"" + std::u16string(5000, u'z') + u"\"";
  EXPECT_EQ(scanCurrent(literal), "STRING:" + std::string(5000, 'z'));
}

TEST(ScannerTokens, OffsetsAreInclusive) {
  expr_scan scanner(u"ab  \"q\"");
  ASSERT_EQ(scanner.next(), ZEMMP_TOK_ID);
  EXPECT_EQ(scanner.currentToken()->start, 0);
  EXPECT_EQ(scanner.currentToken()->end, 1);
  ASSERT_EQ(scanner.next(), ZEMMP_TOK_STRING);
  EXPECT_EQ(scanner.currentToken()->start, 4);
  EXPECT_EQ(scanner.currentToken()->end, 6);
  EXPECT_EQ(scanner.next(), ZEMMP_TOK_END);
  EXPECT_EQ(scanner.next(), ZEMMP_TOK_END);
}

TEST(ScannerTokens, ReleasedTokensAreReused) {
  expr_scan scanner(u"a b");
  ASSERT_EQ(scanner.next(), ZEMMP_TOK_ID);
  ZemMpToken* first = scanner.currentToken();
  scanner.release(first);
  EXPECT_EQ(scanner.currentToken(), nullptr);
  ASSERT_EQ(scanner.next(), ZEMMP_TOK_ID);
  EXPECT_EQ(scanner.currentToken(), first);
  EXPECT_EQ(first->text.toString(), "b");
}

TEST(TextPosition, LinesAndColumnsFromOne) {
  const char16_t* text = u"ab\ncd\r\ne";
  EXPECT_EQ(zemPosToLineCol(text, 0).line, 1);
  EXPECT_EQ(zemPosToLineCol(text, 4).column, 2);
  EXPECT_EQ(zemPosToLineCol(text, 7).line, 3);
  EXPECT_EQ(zemPosToLineCol(text, 7).column, 1);
  EXPECT_EQ(zemPosToLineCol(text, 6).column, 4);  // the carriage return is a column
  EXPECT_EQ(zemPosToLineCol(text, 20).line, -1);
}

}  // namespace
