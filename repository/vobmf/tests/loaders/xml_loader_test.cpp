// Loading XML documents, XML entities and XML schemas.
#include <gtest/gtest.h>

#include "loader_test_support.h"
#include "vobmf/xml_doc_def.h"

namespace {

using loader_test::Loaded;

const VobXmlDocDefImpl& doc(const Loaded& loaded) {
  return static_cast<const VobXmlDocDefImpl&>(*loaded.object);
}

void expectReports(const Loaded& loaded, std::initializer_list<const char*> reports) {
  EXPECT_EQ(loaded.code, 21024u) << loaded.text;
  for (const char* report : reports)
    EXPECT_NE(loaded.text.find(report), std::string::npos) << report << "\n" << loaded.text;
}

TEST(XmlLoaderTest, DocumentWithoutSchemaKeepsItsOwnNamespace) {
  const auto loaded = loader_test::load(
      "<XmlDocument dtdType=\"dtd\" validate=\"inputOutput\" docName=\"Order\" "
      "encoding=\"UTF-8\" formatMargins=\"no\" preserveXmlSpaces=\"yes\" handleNamespaces=\"yes\" "
      "namespaceUri=\"urn:o\" namespacePrefix=\"o\" useXmlSchemaTypes=\"yes\">"
      "<internalDtd>&lt;!ELEMENT Order ANY&gt;</internalDtd>"
      "<externalDtd rdf:parseType=\"Inline\"><XmlEntity systemId=\"order.dtd\" publicId=\"-//O\"/>"
      "</externalDtd></XmlDocument>");
  ASSERT_EQ(loaded.code, 0u) << loaded.text;
  const VobXmlDocDefImpl& def = doc(loaded);
  EXPECT_EQ(def.typeId(), VOB_DEF_XML_DOC);
  EXPECT_EQ(def.dtdType().value(), VobXmlDocDefScope::DTD);
  EXPECT_EQ(def.validateType().value(), VobXmlDocDefScope::VALIDATE_INPUT_OUTPUT);
  EXPECT_EQ(def.docName().value(), u"Order");
  EXPECT_EQ(def.encoding().value(), u"UTF-8");
  EXPECT_FALSE(def.formatMargins().value());
  EXPECT_TRUE(def.preserveXmlSpaces().value());
  EXPECT_TRUE(def.handleNamespaces().hasValue());
  EXPECT_TRUE(def.useXmlSchemaTypes().value());
  EXPECT_EQ(def.namespaceUri().value(), u"urn:o");
  EXPECT_EQ(def.getQDocName(), u"o:Order");
  ASSERT_TRUE(def.externalDtd().value().isInline());
  const auto* entity = vobPtrCast<VobXmlEntityDef>(def.externalDtd().value().inlineObj());
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->systemId().value(), u"order.dtd");
  EXPECT_EQ(entity->publicId().value(), u"-//O");
  EXPECT_FALSE(def.xmlSchema().hasValue());
  EXPECT_TRUE(def.writeSchemaLocation().hasDefault());
}

TEST(XmlLoaderTest, DocumentWithSchemaReadsAdditionalSchemas) {
  // handleNamespaces is absent: the schema makes it true, so the additional
  // schemas are read and namespaceUri is not.
  const auto loaded = loader_test::load(
      "<XmlDocument docName=\"Order\" xmlSchema=\"urn:o\" writeSchemaLocation=\"no\">"
      "<additionalXmlSchema>urn:a</additionalXmlSchema>"
      "<additionalXmlSchema>urn:b</additionalXmlSchema></XmlDocument>");
  ASSERT_EQ(loaded.code, 0u) << loaded.text;
  const VobXmlDocDefImpl& def = doc(loaded);
  EXPECT_EQ(def.xmlSchema().value().idRef().print(), "urn:o");
  ASSERT_EQ(def.additionalXmlSchemaList().size(), 2u);
  EXPECT_EQ(def.additionalXmlSchemaList()[1].idRef().print(), "urn:b");
  EXPECT_TRUE(def.handleNamespaces().value());
  EXPECT_TRUE(def.handleNamespaces().hasDefault());
  EXPECT_TRUE(def.useXmlSchemaTypes().value());
  EXPECT_FALSE(def.writeSchemaLocation().value());
  EXPECT_TRUE(def.writeSchemaLocation().hasValue());

  const auto ignored =
      loader_test::load("<XmlDocument xmlSchema=\"urn:o\" namespaceUri=\"urn:x\"/>");
  expectReports(ignored, {"namespaceUri"});
}

TEST(XmlLoaderTest, OlderVersionsHaveNoSchemas) {
  const auto loaded =
      loader_test::load("<XmlDocument xmlSchema=\"urn:o\" handleNamespaces=\"yes\"/>", "310");
  expectReports(loaded, {"xmlSchema", "handleNamespaces"});
  const auto plain = loader_test::load("<XmlDocument docName=\"A\"/>", "310");
  ASSERT_EQ(plain.code, 0u) << plain.text;
  EXPECT_FALSE(doc(plain).xmlSchema().hasValue());
}

TEST(XmlLoaderTest, RefusedValuesAreReported) {
  struct Case {
    const char* xml;
    const char* report;
  };
  const Case cases[] = {
      {"<XmlDocument encoding=\"UTF 8\"/>", "property 'encoding' error"},
      {"<XmlDocument handleNamespaces=\"yes\" namespacePrefix=\"a:b\"/>",
       "property 'namespacePrefix' error"},
      {"<XmlDocument externalDtd=\"a&lt;b\"/>", "property 'externalDtd' error"},
      {"<XmlDocument xmlSchema=\"\"/>", "xmlSchema"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    expectReports(loader_test::load(c.xml), {c.report});
  }
}

TEST(XmlLoaderTest, InlineExternalDtdOfAnotherTypeIsRefused) {
  const auto loaded = loader_test::load(
      "<XmlDocument><externalDtd rdf:parseType=\"Inline\"><XmlSchema/></externalDtd>"
      "</XmlDocument>");
  EXPECT_EQ(loaded.code, 21024u);
  EXPECT_EQ(loaded.text, "Unknown XML entity type: XmlSchema");
}

TEST(XmlLoaderTest, EntitiesAndSchemasOfTheirDomains) {
  const auto entity = loader_test::loadIn(
      VobXmlEntityDomain::getInstance(),
      "<XmlEntity systemId=\"s.dtd\" publicId=\"-//P\"><value>&lt;!ELEMENT a ANY&gt;</value>"
      "</XmlEntity>",
      "320");
  ASSERT_EQ(entity.code, 0u) << entity.text;
  const auto& e = static_cast<const VobXmlEntityDefImpl&>(*entity.object);
  EXPECT_EQ(&e.domain(), &VobXmlEntityDomain::getInstance());
  EXPECT_EQ(e.value().value(), u"<!ELEMENT a ANY>");

  const auto schema = loader_test::loadIn(
      VobXmlSchemaDomain::getInstance(),
      "<XmlSchema namespacePrefix=\"o\"><document>&lt;xs:schema "
      "xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:o'/&gt;</document>"
      "</XmlSchema>",
      "320");
  ASSERT_EQ(schema.code, 0u) << schema.text;
  const auto& s = static_cast<const VobXmlSchemaDefImpl&>(*schema.object);
  EXPECT_EQ(&s.domain(), &VobXmlSchemaDomain::getInstance());
  EXPECT_EQ(s.namespacePrefix(), u"o");
  s.validate();
  EXPECT_EQ(s.targetNamespace(), u"urn:o");

  const auto badPrefix = loader_test::loadIn(VobXmlSchemaDomain::getInstance(),
                                             "<XmlSchema namespacePrefix=\"a:b\"/>", "320");
  expectReports(badPrefix, {"property 'namespacePrefix' error"});

  const auto wrong = loader_test::loadIn(VobXmlSchemaDomain::getInstance(), "<XmlEntity/>", "320");
  EXPECT_EQ(wrong.code, 21024u);
  EXPECT_EQ(wrong.text, "Unknown XML schema type: XmlEntity");
}

}  // namespace
