/*
 * Runs short XML texts through the parser's entry function and compares the resulting DOM, the
 * filled tables or the raised return code with the expected ones. A case either holds the parsed
 * document in an owning pointer or wraps the parse in a lambda that turns a raised error into a
 * code and a detail text, with code 0 for no error. The entry function builds a new parser for
 * each call, so the cases share no parser state. Further cases probe the limits on nesting, entity
 * expansion and attribute defaults, and check that external DTDs and entities add nothing.
 */
#include <gtest/gtest.h>

#include <xercesc/sax/SAXParseException.hpp>

#include <string>

#include "parse_support.h"
#include "vobdom/dom_helpers.h"
#include "zemutil/return_codes.h"

// Stands outside the unnamed namespace because the macro defines an extern "C" function that the
// leak checker finds by its name; inside, it would have internal linkage and not be found.
ZEM_SUPPRESS_XERCES_DTD_LEAK

namespace {

std::string dataFile(const char* name) {
  return std::string(VELA_TEST_DATA_DIR) + "/parser/tests/data/" + name;
}

TEST(ZemXmlParser, ChecksTheOptionWordAndAlwaysAddsEight) {
  // The next lines construct the parser directly and so bypass zemParseDocImpl, which does this
  // initialisation itself.
  zemDomInit();
  EXPECT_EQ(ZemXmlParser(0, nullptr, nullptr, nullptr).getOpt(), 0x08u);
  // 0x281 | 0x08 = 0x289: the caller's bits survive and the fixed bit is added. An empty encoding
  // is accepted just as a null one is.
  EXPECT_EQ(ZemXmlParser(0x281, "", nullptr, nullptr).getOpt(), 0x289u);
  const Raised raised = raisedBy([] { parseText("<a/>", 0x400); });
  EXPECT_EQ(raised.code, ZEMRC_INVALID_OPTIONS);
  EXPECT_EQ(raised.detail, "The ZEMINITOPT structure has an invalid Options value.");
}

TEST(ZemXmlParser, ParsesIntoADocumentTheCallerOwns) {
  DocPtr doc = parseText("<a x='1'><b>text</b></a>");
  ASSERT_TRUE(doc);
  EXPECT_EQ(std::u16string(doc->getDocumentElement()->getTagName()), u"a");
  EXPECT_EQ(std::u16string(doc->getDocumentElement()->getFirstChild()->getTextContent()), u"text");
}

TEST(ZemXmlParser, ReportsBadXmlWithItsPosition) {
  const Raised parse = raisedBy([] { parseText("<a><b></a>"); });
  EXPECT_EQ(parse.code, ZEMRC_PARSE_ERROR);
  EXPECT_NE(parse.detail.find("( line 1, char "), std::string::npos) << parse.detail;
  // The same text under three option words: 0 gives the parse code, 0x80 the format code, and 0x04
  // lets the Xerces exception through. raisedBy catches VobErrorFull only, so the last case needs
  // EXPECT_THROW.
  EXPECT_EQ(raisedBy([] { parseText("<a><b></a>", 0x80); }).code, ZEMRC_FORMAT_ERROR);
  EXPECT_THROW(parseText("<a><b></a>", 0x04), xercesc::SAXParseException);
}

// A byte that is not UTF-8 is placed where it stands, not where the
// scanner stood when the decoder read ahead.
TEST(ZemXmlParser, ReportsABadByteWhereItStands) {
  const Raised raised = raisedBy([] { parseText("<a>\n <b>\xC3\xA9\xE2\x82</b>\n</a>"); });
  EXPECT_EQ(raised.code, ZEMRC_PARSE_ERROR);
  EXPECT_NE(raised.detail.find("( line 2, char 6 )"), std::string::npos) << raised.detail;
}

// A failure outside the document's text (no converter for the declared
// encoding) is its message alone: no line of the parser's own source.
TEST(ZemXmlParser, ReportsAFailureOutsideTheTextWithoutALine) {
  const Raised raised =
      raisedBy([] { parseText("<?xml version=\"1.0\" encoding=\"no-such\"?><a/>"); });
  EXPECT_EQ(raised.code, ZEMRC_PARSE_ERROR);
  // Compares the whole text, so a position added to the message would fail the case.
  EXPECT_EQ(raised.detail, "unable to create converter for 'NO-SUCH' encoding");
}

TEST(ZemXmlParser, ValidationErrorsAreParseErrors) {
  // The text is well formed but c is undeclared and a must be empty, so it fails only when option
  // 0x01 asks for validation.
  const std::string invalid = "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a><c/></a>";
  EXPECT_NO_THROW(parseText(invalid));
  EXPECT_EQ(raisedBy([&] { parseText(invalid, 0x01); }).code, ZEMRC_PARSE_ERROR);
}

TEST(ZemXmlParser, BoundsTheNesting) {
  const uint32_t depth = ZemXmlParser::kMaxDepth;
  std::string fits;
  for (uint32_t i = 0; i < depth; ++i) fits += "<a>";
  for (uint32_t i = 0; i < depth; ++i) fits += "</a>";
  EXPECT_NO_THROW(parseText(fits));
  // fits opens exactly kMaxDepth elements; one wrapper makes kMaxDepth + 1, the smallest depth
  // that must be refused.
  const std::string deeper = "<b>" + fits + "</b>";
  const Raised raised = raisedBy([&] { parseText(deeper); });
  EXPECT_EQ(raised.code, ZEMRC_PARSE_ERROR);
  EXPECT_NE(raised.detail.find("nested too deeply"), std::string::npos) << raised.detail;
  // An empty element opens and closes: one beside each level takes
  // nothing off the count.
  std::string interleaved;
  // The <= opens depth + 1 levels of a, so the text is one level too deep whatever the e elements
  // do to the count.
  for (uint32_t i = 0; i <= depth; ++i) interleaved += "<a><e/>";
  for (uint32_t i = 0; i <= depth; ++i) interleaved += "</a>";
  EXPECT_EQ(raisedBy([&] { parseText(interleaved); }).code, ZEMRC_PARSE_ERROR);
}

struct EncodingCase {
  std::string bytes;
  std::string codePage;
  ZemEncoding::ByteOrder byteOrder;
};

// Puts a zero byte after each character, so 'a' becomes 61 00. This is right for ASCII input only.
std::string utf16le(const std::string& ascii, bool bom) {
  std::string bytes = bom ? std::string("\xFF\xFE", 2) : std::string();
  for (char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

TEST(ZemXmlParser, GivesTheEncodingTheDocumentWasReadIn) {
  // The first text has no declaration, so its byte order mark alone tells the encoding. In the
  // second, E9 followed by '<' is not valid UTF-8, so the parse succeeds only if the declared
  // encoding is used.
  const EncodingCase cases[] = {
      {utf16le("<a>x</a>", true), "UTF-16", ZemEncoding::BYTEORDER_LE},
      {"<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>", "ISO-8859-1",
       ZemEncoding::BYTEORDER_DEFAULT},
      {"<a/>", "UTF-8", ZemEncoding::BYTEORDER_DEFAULT},
  };
  for (const EncodingCase& c : cases) {
    ZemEncoding encoding;
    DocPtr doc = parseText(c.bytes, 0, nullptr, nullptr, &encoding);
    ASSERT_TRUE(doc);
    EXPECT_EQ(std::u16string(doc->getDocumentElement()->getTagName()), u"a");
    EXPECT_STREQ(encoding.getCodePage(), c.codePage.c_str());
    EXPECT_EQ(encoding.getByteOrder(), c.byteOrder) << c.codePage;
  }
}

TEST(ZemXmlParser, NeverReadsAnExternalDtd) {
  // A path in the data directory and one meant not to exist must give the same results, with and
  // without validation.
  for (const std::string& system : {dataFile("external.dtd"), std::string("/no/such/file.dtd")}) {
    for (uint32_t options : {0u, 0x01u}) {
      ZemAttrMap attrs;
      ZemElementList elements;
      const std::string text = "<!DOCTYPE a SYSTEM '" + system + "'><a/>";
      if (options & 0x01) {
        // Nothing declares a: validation fails instead of reading the file.
        EXPECT_EQ(raisedBy([&] { parseText(text, options, &attrs, &elements); }).code,
                  ZEMRC_PARSE_ERROR);
      } else {
        DocPtr doc = parseText(text, options, &attrs, &elements);
        EXPECT_EQ(doc->getDocumentElement()->getAttributeNode(u"x"), nullptr);
      }
      EXPECT_TRUE(attrs.empty());
      EXPECT_TRUE(elements.empty());
    }
  }
}

TEST(ZemXmlParser, BoundsEntityExpansion) {
  // e0 holds 10 characters and each level names the one before ten times, so e7 would expand to
  // 10^8 characters from a text of well under a kilobyte.
  std::string subset = "<!ENTITY e0 'xxxxxxxxxx'>";
  for (int i = 1; i < 8; ++i)
    subset += "<!ENTITY e" + std::to_string(i) + " '" + [&] {
      std::string refs;
      for (int k = 0; k < 10; ++k) refs += "&e" + std::to_string(i - 1) + ";";
      return refs;
    }() + "'>";
  const Raised raised = raisedBy([&] { parseText("<!DOCTYPE a [" + subset + "]><a>&e7;</a>"); });
  EXPECT_EQ(raised.code, ZEMRC_PARSE_ERROR);
}

TEST(ZemXmlParser, ExternalEntitiesReadAsEmpty) {
  // The brackets show that the text around the reference is kept while the reference itself adds
  // nothing.
  const std::string text =
      "<!DOCTYPE a [<!ENTITY e SYSTEM '" + dataFile("entity.txt") + "'>]><a>[&e;]</a>";
  DocPtr doc = parseText(text);
  EXPECT_EQ(std::u16string(doc->getDocumentElement()->getTextContent()), u"[]");
}

}  // namespace

namespace {

// Entities l0 to l<levels - 1>, each naming the one before ten times, and
// an attribute default that names the last.
std::string nestedEntities(int levels) {
  // l0 holds 10 characters, l1 100 and l2 1000, so nestedEntities(3) gives x a default of 1000
  // characters. levels must be at least 1, or the default would name an entity that does not
  // exist.
  std::string dtd = "<!DOCTYPE a [<!ENTITY l0 'aaaaaaaaaa'>";
  for (int level = 1; level < levels; ++level) {
    const std::string before = "&l" + std::to_string(level - 1) + ";";
    std::string value;
    for (int i = 0; i < 10; ++i) value += before;
    dtd += "<!ENTITY l" + std::to_string(level) + " '" + value + "'>";
  }
  return dtd + "<!ATTLIST a x CDATA '&l" + std::to_string(levels - 1) + ";'>]><a/>";
}

TEST(ZemXmlParser, BoundsWhatOneEntityExpandsTo) {
  // 10^3 characters: the default holds them.
  DocPtr doc = parseText(nestedEntities(3));
  ASSERT_TRUE(doc);
  EXPECT_EQ(std::u16string(doc->getDocumentElement()->getAttribute(u"x")),
            std::u16string(1000, u'a'));
  // l5 would expand to 10^6 characters, l4 to 10^5: refused where l4 is
  // declared.
  const Raised raised = raisedBy([] { parseText(nestedEntities(6)); });
  EXPECT_EQ(raised.code, ZEMRC_PARSE_ERROR);
  EXPECT_NE(raised.detail.find("Entity 'l4' expands to more than 65536 characters"),
            std::string::npos)
      << raised.detail;
  // Many defaults of a bounded entity add up.
  std::string many = "<!DOCTYPE a [<!ENTITY t '" + std::string(1000, 'b') + "'><!ATTLIST a";
  // Each default holds 1000 characters, far below the limit, but 70 of them make 70,000, which is
  // more than 65536.
  for (int i = 0; i < 70; ++i) many += " x" + std::to_string(i) + " CDATA '&t;'";
  const Raised added = raisedBy([&] { parseText(many + ">]><a/>"); });
  EXPECT_EQ(added.code, ZEMRC_PARSE_ERROR);
  EXPECT_NE(added.detail.find("Attribute defaults hold more than 65536 characters"),
            std::string::npos)
      << added.detail;
}

}  // namespace
