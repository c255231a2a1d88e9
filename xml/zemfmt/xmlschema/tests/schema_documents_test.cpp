// Documents of definitions that an XML Schema describes, through the
// container factory: validated against the schema, their root declared by
// it, children of records written in the schema's order, and the schema
// locations written on request.
#include <gtest/gtest.h>

#include <string>

#include "rawxml/tests/round_trip.h"
#include "vobdom/xml_schema.h"
#include "vobmf/xml_doc_def.h"
#include "vobutil/return_codes.h"
#include "xmlschema/tests/xsd_test_formats.h"
#include "zemdom/xml_schema.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/return_codes.h"

namespace {

using zem_test::XsdFormatsTest;

// Runs whole messages and records through the factory by format name and checks the resulting
// error text, root declaration or written XML. The formats come from the XsdFormatsTest fixture,
// and the tests choose among them to get validation, no validation, a schema that fails to load or
// written locations. Failures are read from the return code object, so expected errors are matched
// as parts of its message.
const std::string kValid =
    "<p:order xmlns:p=\"urn:po\"><p:b>x</p:b><p:d>sku</p:d><p:a>7</p:a></p:order>";

// The result of a parse by format name: the error text, or empty.
std::string parseError(const char16_t* format, const std::string& text) {
  VobRc rc;
  // The buffer is given a writable pointer, which the const argument cannot supply, so the text is
  // copied; the copy stays in scope for the whole parse.
  std::string bytes = text;
  ZemDataBuffer data(bytes.data(), static_cast<uint32_t>(bytes.size()));
  VobUniString name(format);
  ZemDcObjectRef doc = ZemDcMdr::get().parse(rc, VobFastHeap::create(0), name, data,
                                             ZemEncoding("UTF-8"), nullptr, 0, nullptr);
  // An empty result means success, so callers compare it with an empty text and see the full
  // message when a parse fails.
  if (doc && rc.isOk()) return std::string();
  return rc.getMsg();
}

class SchemaDocumentsTest : public XsdFormatsTest {};

TEST_F(SchemaDocumentsTest, AValidatingDefinitionRefusesAMessageWithTheSchemasError) {
  // The valid message goes first, so the refusals below can be put down to their content and not
  // to the format.
  EXPECT_EQ(parseError(u"order", kValid), "");
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      // "a" is an xs:int.
      {"<p:order xmlns:p=\"urn:po\"><p:b>x</p:b><p:d>sku</p:d><p:a>seven</p:a></p:order>", "seven"},
      // "d" is missing.
      {"<p:order xmlns:p=\"urn:po\"><p:b>x</p:b></p:order>", "content model"},
      // SkuT, from the included schema, allows 8 characters.
      {"<p:order xmlns:p=\"urn:po\"><p:b>x</p:b><p:d>123456789</p:d></p:order>", "123456789"},
  };
  for (const Case& c : cases) {
    const std::string error = parseError(u"order", c.text);
    // Both parts are needed: the code shows that the parse failed, and the second text shows that
    // it failed for the intended reason. For the nine-character sku, that text is the value
    // itself.
    EXPECT_NE(error.find("ZEMRC_PARSE_ERROR"), std::string::npos) << c.text << "\n" << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
  }
  // Without validation the same message is read.
  EXPECT_EQ(parseError(u"orderreuse", cases[0].text), "");
}

TEST_F(SchemaDocumentsTest, TheRootOfADocumentIsTheSchemasDeclaration) {
  ZemDcObjectRef doc = zem_test::createByName(u"orderreuse");
  ASSERT_TRUE(doc);
  // The declaration is taken from the model of the created document, so this covers the path from
  // the factory to getRootElementDecl.
  const VobSchElementDecl* root =
      static_cast<ZemDcXmlDoc*>(doc->cast(ZEMDC_XMLDOC))->getSchema().getRootElementDecl();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(std::u16string(root->getName()), u"order");
  EXPECT_EQ(std::u16string(root->getNamespaceUri()), u"urn:po");
  // The definition's root check refuses a document name the schema lacks.
  VobRc rc;
  VobUniString missing(u"missing");
  // No message is involved: creating the object is enough to run the root check, and its text
  // comes from raiseRootError in the XML Schema wording.
  EXPECT_FALSE(
      ZemDcMdr::get().createObject(rc, VobFastHeap::create(0), missing, VobUniString(), 0));
  EXPECT_NE(std::string(rc.getMsg()).find("Root element 'missing' was not defined in XMLSchema"),
            std::string::npos)
      << rc.getMsg();
}

TEST_F(SchemaDocumentsTest, ADefinitionWhoseSchemaDoesNotLoadIsInvalid) {
  VobRc rc;
  VobUniString broken(u"broken");
  // The failure appears when the object is created, before any input is read. The message must
  // name both the schema and the type it could not resolve, or the cause would be hard to find.
  EXPECT_FALSE(ZemDcMdr::get().createObject(rc, VobFastHeap::create(0), broken, VobUniString(), 0));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(VOBRC_INVALID_OBJECT));
  const std::string message = rc.getMsg();
  EXPECT_NE(message.find("XML Schema ':xs:'urn:broken.xsd'' is not valid.\n"), std::string::npos)
      << message;
  EXPECT_NE(message.find("NoSuchType"), std::string::npos) << message;
}

TEST_F(SchemaDocumentsTest, ARecordIsWrittenInTheSchemasOrder) {
  ZemDcObjectRef record = zem_test::createByName(u"ORDREC");
  ASSERT_TRUE(record);
  auto* group = static_cast<ZemDcRawGroup*>(record->cast(ZEMDC_RAWGROUP));
  // Set by index in the record's own order, these land in a, b, c and d. The schema wants b, d, a,
  // c, so the written values must read bb, dd, 7, cc; copying in record order would put 7 first.
  const char16_t* values[] = {u"7", u"bb", u"cc", u"dd"};
  VobRc rc;
  for (uint32_t i = 0; i < 4; ++i)
    static_cast<ZemDcRawPrimitive*>(group->getRawFieldAt(i).get()->cast(ZEMDC_RAWPRIMITIVE))
        ->setString(rc, VobUniString(values[i]), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ZemDcObjectRef doc = zem_test::createByName(u"orderreuse");
  ASSERT_TRUE(doc);
  ZemDcAssignment::createAndAssign(rc, zem_test::rootOf(doc), record, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  const std::string xml = zem_test::writtenXml(doc);
  const size_t b = xml.find(":b>bb");
  const size_t d = xml.find(":d>dd");
  const size_t a = xml.find(":a>7");
  const size_t c = xml.find(":c>cc");
  // A failed find gives the largest size_t, so once c is known to be found, the chain of
  // comparisons below also proves that b, d and a were.
  ASSERT_NE(c, std::string::npos) << xml;
  EXPECT_TRUE(b < d && d < a && a < c) << xml;
}

TEST_F(SchemaDocumentsTest, SchemaLocationsAreWrittenWithTheirNamespace) {
  // The input has no schema location, so the one found in the output was added by the writer.
  ZemDcObjectRef doc = zem_test::parseByName(u"orderloc", kValid);
  ASSERT_TRUE(doc);
  const std::string xml = zem_test::writtenXml(doc);
  EXPECT_NE(xml.find("xsi:schemaLocation=\"urn:po urn:po.xsd\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), std::string::npos)
      << xml;
  // What is written reads back through the same definition.
  EXPECT_EQ(parseError(u"orderloc", xml), "");
}

}  // namespace
