// The schema recognizer on documents and DTDs held in memory: which kind
// each is, the namespace prefix computed for a schema, and external
// entities never read and refused when they leave the file's folder.
#include "schema_recognizer.h"

#include <gtest/gtest.h>

#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <string>

#include "vobdom/dom_helpers.h"
#include "vobutil/error.h"

namespace {

enum Outcome { kTrue, kFalse, kParseError, kRefused };

Outcome pass(VobSchemaRecognizer& recognizer, const std::string& bytes, bool dtd) {
  try {
    recognizer.reset();
    recognizer.parse(bytes.data(), bytes.size(), u"file.xsd", dtd);
  } catch (const VobSchemaRecognizer::VobParserExc& stop) {
    return stop.value ? kTrue : kFalse;
  } catch (const xercesc::SAXParseException&) {
    return kParseError;
  } catch (const xercesc::XMLException&) {
    return kParseError;
  } catch (const VobError&) {
    return kRefused;
  }
  return kParseError;
}

std::string schema(const std::string& attributes) {
  return "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" " + attributes + "/>";
}

class SchemaRecognizerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zemDomInit(); }
};

TEST_F(SchemaRecognizerTest, DocumentPassTellsSchemasFromOtherDocuments) {
  const struct {
    std::string bytes;
    Outcome outcome;
  } cases[] = {
      {schema("targetNamespace=\"urn:x\""), kTrue},
      {"<schema xmlns=\"http://www.w3.org/2001/XMLSchema\"><element name=\"a\"><broken", kTrue},
      {"<schema/>", kFalse},
      {"<order><x/></order>", kFalse},
      {"<!ELEMENT a (#PCDATA)>", kParseError},
      {"", kParseError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    VobSchemaRecognizer recognizer(u"");
    EXPECT_EQ(pass(recognizer, c.bytes, false), c.outcome);
  }
}

TEST_F(SchemaRecognizerTest, DtdPassReadsDtdsWithoutTheirExternalEntities) {
  const struct {
    std::string bytes;
    Outcome outcome;
  } cases[] = {
      {"<!ELEMENT a (#PCDATA)>", kTrue},
      {"<!ENTITY % part SYSTEM \"part.ent\">\n%part;\n<!ELEMENT a EMPTY>", kTrue},
      // What only an external subset may hold.
      {"<!ENTITY % kind \"CDATA\">\n<!ELEMENT a EMPTY><!ATTLIST a x %kind; #IMPLIED>", kTrue},
      {"<![INCLUDE[<!ELEMENT a EMPTY>]]><![IGNORE[<!ELEMENT b EMPTY>]]>", kTrue},
      {"<![INCLUDE[<!ENTITY % out SYSTEM \"../out.ent\">]]>", kRefused},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!ELEMENT a EMPTY>", kTrue},
      {"<!ENTITY % up SYSTEM \"../up.ent\">\n%up;", kRefused},
      {"<!ENTITY % abs SYSTEM \"/etc/passwd\">", kRefused},
      {"<!ENTITY g SYSTEM \"http://example.com/x\">", kRefused},
      {"<!ELEMENT a (#PCDATA>", kParseError},
      {"<order/>", kParseError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    VobSchemaRecognizer recognizer(u"");
    EXPECT_EQ(pass(recognizer, c.bytes, true), c.outcome);
  }
}

// Entities that nest, ten references each: refused where one would expand
// beyond the bound, before any is expanded (in an attribute default the
// security manager counts nothing, and the expansion would not end).
TEST_F(SchemaRecognizerTest, EntityExpansionIsBounded) {
  const auto nested = [](int levels) {
    std::string dtd = "<!ENTITY l0 \"ha\">";
    for (int i = 1; i <= levels; ++i) {
      dtd += "<!ENTITY l" + std::to_string(i) + " \"";
      for (int k = 0; k < 10; ++k) dtd += "&l" + std::to_string(i - 1) + ";";
      dtd += "\">";
    }
    return dtd;
  };
  const std::string xs = "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"";
  const struct {
    std::string bytes;
    bool dtd;
    Outcome outcome;
  } cases[] = {
      {"<!DOCTYPE a [" + nested(10) + "]><a>&l10;</a>", false, kRefused},
      {"<!DOCTYPE xs:schema [" + nested(10) + "]><xs:schema " + xs + " id=\"&l10;\"/>", false,
       kRefused},
      {nested(11) + "<!ELEMENT a EMPTY><!ATTLIST a x CDATA \"&l11;\">", true, kRefused},
      // 2 * 10^4 characters are within the bound.
      {nested(4) + "<!ELEMENT a EMPTY><!ATTLIST a x CDATA \"&l4;\">", true, kTrue},
      {"<!DOCTYPE xs:schema [" + nested(3) + "]><xs:schema " + xs + " id=\"&l3;\"/>", false, kTrue},
      // Many defaults of a bounded entity add up.
      {nested(4) + "<!ELEMENT a EMPTY><!ATTLIST a x1 CDATA \"&l4;\" x2 CDATA \"&l4;\" "
                   "x3 CDATA \"&l4;\" x4 CDATA \"&l4;\">",
       true, kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.substr(c.bytes.size() - 60));
    VobSchemaRecognizer recognizer(u"");
    EXPECT_EQ(pass(recognizer, c.bytes, c.dtd), c.outcome);
  }
}

TEST_F(SchemaRecognizerTest, PrefixOfTheTargetNamespace) {
  const struct {
    std::string attributes;
    std::u16string prefix;
  } cases[] = {
      {"targetNamespace=\"urn:x:orders\" xmlns:ord=\"urn:x:orders\"", u"ord"},
      {"targetNamespace=\"urn:x:orders\" xmlns=\"urn:x:orders\" xmlns:ord=\"urn:x:orders\"", u""},
      {"targetNamespace=\"http://a.com/x/\" xmlns:xsi=\"http://a.com/x/\"", u"x"},
      {"targetNamespace=\"http://www.w3.org/2001/XMLSchema-instance\"", u"xsi"},
      {"targetNamespace=\"http://schemas.xmlsoap.org/soap/envelope/\"", u"SOAP-ENV"},
      {"xmlns:ord=\"urn:x:orders\"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    VobSchemaRecognizer recognizer(u"");
    ASSERT_EQ(pass(recognizer, schema(c.attributes), false), kTrue);
    EXPECT_EQ(recognizer.prefix(), c.prefix);
  }
}

TEST_F(SchemaRecognizerTest, DerivedAndGeneratedPrefixes) {
  const std::u16string declared = u"xmlish";
  const std::u16string good = u"po";
  const struct {
    std::u16string uri;
    const std::u16string* declared;
    std::u16string prefix;
  } cases[] = {
      {u"http://example.com/schemas/order.v2/", nullptr, u"order"},
      {u"urn:orders:po", nullptr, u"urn"},
      {u"http://example.com/123abc", nullptr, u"abc"},
      {u"urn:x", &good, u"po"},
      {u"http://example.com/xmlData", nullptr, u"nspfx1"},
      {u"///", &declared, u"nspfx2"},
      {u"http://example.com/7/", nullptr, u"nspfx3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VobSchemaRecognizer::derivePrefix(c.uri, c.declared), c.prefix);
  EXPECT_TRUE(VobSchemaRecognizer::isReservedPrefix(u"xmlns"));
  EXPECT_FALSE(VobSchemaRecognizer::isReservedPrefix(u"xm"));
}

TEST_F(SchemaRecognizerTest, SystemIdentifiersThatLeaveTheFolder) {
  for (const char16_t* inside : {u"part.ent", u"sub/part.ent", u"a..b.ent", u""})
    EXPECT_FALSE(VobSchemaRecognizer::leavesFolder(inside));
  for (const char16_t* outside :
       {u"../part.ent", u"sub/../../x", u"/etc/passwd", u"\\\\host\\x", u"file:///etc/x",
        u"http://example.com/x", u"C:\\x", u"sub\\..\\.."})
    EXPECT_TRUE(VobSchemaRecognizer::leavesFolder(outside)) << std::string(outside, outside + 3);
}

}  // namespace
