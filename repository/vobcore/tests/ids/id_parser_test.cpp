/*
 * Checks how an identifier text is split into names and delimiters, starting from its last
 * character. The helper tokens() calls nextToken until FINAL and flattens the result into one
 * string, so a table row can state a whole parse. The domain given to the parser decides which
 * characters a name may hold and whether quotes are understood. Errors are compared as the "code:
 * message" text that raised() returns.
 */
#include <gtest/gtest.h>

#include "tests/core_test_support.h"
#include "vobcore/impl/id_parser.h"
#include "vobcore/impl/namespace_domain.h"

namespace {

using core_test::formatDomain;
using core_test::raised;
using core_test::schemaDomain;
using core_test::utf8;

// The tokens of a text as "N(name) D F" (name, delimiter, final).
std::string tokens(const std::u16string& text, const VobDomain& domain) {
  VobIdParser parser(text, domain);
  std::string out;
  for (;;) {
    const VobIdParser::TokenType token = parser.nextToken();
    if (token == VobIdParser::NAME) out += "N(" + utf8(parser.tokenName()) + ") ";
    if (token == VobIdParser::DELIMITER) out += "D ";
    // Apart from an exception, FINAL is the way out of the loop, so a parser that never reported
    // it would hang the test.
    if (token == VobIdParser::FINAL) return out + "F";
  }
}

TEST(IdParser, TokensAreReadFromTheEnd) {
  const VobDomain& nsDomain = VobNamespaceDomain::getInstance();
  // Each colon gives a D, while a dot gives no token of its own. That is why "a." reads the same
  // as "a".
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"", "F"},
      {u"   ", "F"},
      {u":", "D F"},
      {u"a", "N(a) F"},
      {u":a.b", "N(b) N(a) D F"},
      {u" a . b ", "N(b) N(a) F"},
      {u"ns:obj", "N(obj) D N(ns) F"},
      {u"::obj", "N(obj) D D F"},
      {u"a.", "N(a) F"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(tokens(text, nsDomain), expected) << utf8(text);
}

TEST(IdParser, TwoDotsAreASyntaxError) {
  EXPECT_EQ(raised([] { tokens(u"a..b", VobNamespaceDomain::getInstance()); }),
            "21014: Invalid ID syntax: 'a..b'");
  // The text shown starts where the scan stopped.
  EXPECT_EQ(raised([] { vobParseNamespaceId(u"x.a..b"); }), "21014: Invalid ID syntax: 'a..b'");
}

TEST(IdParser, QuotedNamesKeepDelimiters) {
  EXPECT_EQ(tokens(u":a:'urn:x.y'", schemaDomain()), "N(urn:x.y) D N(a) D F");
  // Blanks just inside the quotes are trimmed, as they are around unquoted names.
  EXPECT_EQ(tokens(u"' u:v '", schemaDomain()), "N(u:v) F");
  // An empty quoted name is still a NAME token, unlike the empty text, which gives FINAL alone.
  EXPECT_EQ(tokens(u"''", schemaDomain()), "N() F");
  // Without quoting the apostrophe is just an invalid character.
  EXPECT_EQ(raised([] { tokens(u"'a'", VobNamespaceDomain::getInstance()); }),
            "21014: Invalid symbol: ''', found in: ''a''");
}

TEST(IdParser, UnmatchedQuoteIsAnInternalError) {
  // Reading backwards meets the closing quote first and then looks left for its partner. After
  // "a'" the search finds none; with a lone "'" there is nothing left to search. Each case trips
  // its own check.
  EXPECT_EQ(raised([] { tokens(u"a'", schemaDomain()); }),
            "21020: Internal error: m_scanPos != VobUString::npos");
  EXPECT_EQ(raised([] { tokens(u"'", schemaDomain()); }), "21020: Internal error: m_scanPos-- > 0");
}

TEST(IdParser, NamesAreCheckedByTheCurrentDomain) {
  // The name "a b" is read and refused before "ns" is reached, so the message quotes just that
  // name.
  EXPECT_EQ(raised([] { tokens(u"ns:a b", VobNamespaceDomain::getInstance()); }),
            "21014: Invalid symbol: ' ', found in: 'a b'");
  EXPECT_EQ(raised([] { tokens(u"x/y", VobNamespaceDomain::getInstance()); }),
            "21014: Invalid symbol: '/', found in: 'x/y'");
}

TEST(IdParser, TokenNameNeedsAName) {
  VobIdParser parser(u":", VobNamespaceDomain::getInstance());
  // The peek makes the delimiter the current token, so both name queries below must refuse.
  EXPECT_EQ(parser.peekToken(), VobIdParser::DELIMITER);
  EXPECT_EQ(raised([&] { parser.tokenName(); }), "21020: Internal error: m_curTok == NAME");
  EXPECT_EQ(raised([&] { parser.isSystemName(); }), "21020: Internal error: m_curTok == NAME");
}

TEST(IdParser, SystemNames) {
  // A system name needs the "$__" prefix and a closing "$"; "$_root$" fails for having one
  // underscore.
  const std::pair<const char16_t*, bool> cases[] = {
      {u"$__root$", true},   {u"$__$", true},     {u"$__root", false},
      {u"x$__root$", false}, {u"$_root$", false}, {u"$__", false},
  };
  for (const auto& [name, expected] : cases) {
    VobIdParser parser(name, VobNamespaceDomain::getInstance());
    ASSERT_EQ(parser.nextToken(), VobIdParser::NAME);
    EXPECT_EQ(parser.isSystemName(), expected) << utf8(name);
  }
}

TEST(IdParser, UnparsedTextAndSync) {
  VobIdParser parser(u"a:b:c", formatDomain());
  // The scan starts at the last character.
  EXPECT_EQ(parser.unparsedText(), u"c");
  EXPECT_EQ(parser.nextToken(), VobIdParser::NAME);
  EXPECT_EQ(parser.unparsedText(), u":c");
  EXPECT_EQ(raised([&] { parser.syncFinal(); }), "21014: Invalid ID syntax: 'b:c'");
  // The argument does not show up in the message, which quotes the parser's own remaining text.
  EXPECT_EQ(raised([&] { parser.unexpectedInlineId(u"ignored"); }),
            "21014: Invalid inline ID syntax: 'b:c'");

  VobIdParser done(u"a", formatDomain());
  EXPECT_EQ(done.nextToken(), VobIdParser::NAME);
  // With the whole text consumed syncFinal passes, and FINAL can still be read afterwards.
  EXPECT_EQ(raised([&] { done.syncFinal(); }), "none");
  EXPECT_EQ(done.nextToken(), VobIdParser::FINAL);
}

TEST(IdParser, SyntaxErrorsShowAtMost450Bytes) {
  // In UTF-8 this text takes 3 + 300 * 2 = 603 bytes. The cut leaves 3 + 223 * 2 = 449, since one
  // more character would make 451.
  const std::u16string text = u"a.." + std::u16string(300, u'\u00e9');
  std::string shown = "a..";
  // 223 two-byte characters fit in the 447 bytes left; the cut splits none.
  for (int i = 0; i < 223; ++i) shown += "\u00e9";
  EXPECT_EQ(raised([&] { vobParseNamespaceId(text); }),
            "21014: Invalid ID syntax: '" + shown + "'");
}

}  // namespace
