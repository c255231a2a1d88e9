// The module hands the framework the five domains, once per process.
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <memory>

#include "vobcore/impl/module.h"
#include "vobcore/rdf/model.h"
#include "vobcore/rdf/parser.h"
#include "vobcore/rdf/writer.h"
#include "vobdom/xml_parser.h"
#include "vobmf/def_domains.h"
#include "vobmf/mf_factory.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/text_conversion.h"

namespace {

// The lookup is checked by address: each of the five types has to give back the very singleton of
// its domain class, so an equal copy would fail. The values 6 and 7 belong to none of them and
// must give the null domain rather than raise an error.
TEST(MsgFormatModuleTest, InstalledModuleAnswersTheDefinitionTypes) {
  vobInitMsgFormatApi();
  VobMsgFormatModule::install();
  const struct {
    VobDomainType type;
    const VobDomain* domain;
  } cases[] = {
      {VOB_DOMAIN_MESSAGE_FORMAT, &VobDataDefDomain::getInstance()},
      {VOB_DOMAIN_MESSAGE_MAP, &VobMapDefDomain::getInstance()},
      {VOB_DOMAIN_XML_ENTITY, &VobXmlEntityDomain::getInstance()},
      {VOB_DOMAIN_FUNCTION_LIBRARY, &VobFuncLibDefDomain::getInstance()},
      {VOB_DOMAIN_XML_SCHEMA, &VobXmlSchemaDomain::getInstance()},
      {static_cast<VobDomainType>(6), &VobDomain::null()},
      {static_cast<VobDomainType>(7), &VobDomain::null()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(&VobModule::getDomain(c.type), c.domain);
  }
  EXPECT_EQ(&VobDomain::getInstance(VOB_DOMAIN_MESSAGE_MAP), &VobMapDefDomain::getInstance());
}

}  // namespace

namespace {

// The module's own writing of properties into the XML of a definition.
class SpecialConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vobInitMsgFormatApi();
    // The 7 is the length of "<root/>" in bytes, so the two have to change together.
    doc.reset(vobParseDoc("<root/>", 7, 0, nullptr));
  }
  // Appends a fresh element below the root for each call, so no case sees children left by an
  // earlier one. The document owns the element; callers must not release it.
  xercesc::DOMElement* element(const char16_t* tag) {
    return static_cast<xercesc::DOMElement*>(
        doc->getDocumentElement()->appendChild(doc->createElement(tag)));
  }
  // Builds a property holding one literal and returns whether the conversion took it. What was
  // written is found afterwards below `parent`.
  static bool convert(int32_t code, const char16_t* text, xercesc::DOMElement& parent) {
    RdfProperty property(VobMfFactory::getId(code), new RdfLiteral(std::u16string(text)));
    return VobModule::rdfToXmlSpecConv(property, parent);
  }
  // Xerces documents are given back with release(), not with delete, hence a deleter of its own.
  struct Release {
    void operator()(xercesc::DOMDocument* d) const { d->release(); }
  };
  std::unique_ptr<xercesc::DOMDocument, Release> doc;
};

// The outcome depends on the parent, the property and the text together. P_VALUE below
// "restriction" is taken with " pad", whose leading blank would be at risk, but not with "plain"
// or an empty text, while P_ACTION below "Group" is taken even with the plain word "run".
TEST_F(SpecialConversionTest, ExactTextsBecomeCdataOrTextElements) {
  const struct {
    const char16_t* parent;
    int32_t code;
    const char16_t* text;
    bool handled;
    xercesc::DOMNode::NodeType node;
  } cases[] = {
      {u"XmlEntity", VobMfFactory::P_VALUE, u"a<b", true, xercesc::DOMNode::CDATA_SECTION_NODE},
      {u"restriction", VobMfFactory::P_VALUE, u" pad", true, xercesc::DOMNode::CDATA_SECTION_NODE},
      {u"restriction", VobMfFactory::P_VALUE, u"plain", false, xercesc::DOMNode::TEXT_NODE},
      {u"restriction", VobMfFactory::P_VALUE, u"", false, xercesc::DOMNode::TEXT_NODE},
      {u"Group", VobMfFactory::P_ACTION, u"run", true, xercesc::DOMNode::TEXT_NODE},
      {u"XmlDocument", VobMfFactory::P_INTERNAL_DTD, u"<!ELEMENT a ANY>", true,
       xercesc::DOMNode::CDATA_SECTION_NODE},
      {u"Group", VobMfFactory::P_NAME, u"x", false, xercesc::DOMNode::TEXT_NODE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(vobToLdapString(c.text));
    xercesc::DOMElement* parent = element(c.parent);
    EXPECT_EQ(convert(c.code, c.text, *parent), c.handled);
    // A refused property must leave the parent untouched. The node column has no meaning for these
    // rows and isn't looked at.
    if (!c.handled) {
      EXPECT_EQ(parent->getFirstChild(), nullptr);
      continue;
    }
    const xercesc::DOMNode* child = parent->getFirstChild();
    ASSERT_NE(child, nullptr);
    // The text sits one level down: the new child is an element named after the property, and its
    // own first child is the CDATA section or text node.
    EXPECT_EQ(std::u16string(child->getNodeName()), VobMfFactory::getId(c.code).name());
    ASSERT_NE(child->getFirstChild(), nullptr);
    EXPECT_EQ(child->getFirstChild()->getNodeType(), c.node);
    EXPECT_EQ(std::u16string(child->getFirstChild()->getNodeValue()), c.text);
  }
}

// Texts written as elements keep their edge blanks through a write and a
// read of the definition.
TEST_F(SpecialConversionTest, TextElementsKeepTheirEdgeBlanks) {
  const RdfId mapType = VobMfFactory::getId(VobMfFactory::T_MAP);
  for (const int32_t code : {VobMfFactory::P_ACTION, VobMfFactory::P_ADDITIONAL_XML_SCHEMA}) {
    for (const std::u16string text : {u" a = b ", u"\ta\n", u"plain", u""}) {
      SCOPED_TRACE(vobToLdapString(text.c_str()));
      RdfResource resource;
      // The type goes in first, so after reading back it is property 0 and the text under test is
      // property 1.
      resource.addProperty(RdfSyntax::getId(RdfSyntax::TYPE), new RdfIdRef(mapType));
      resource.addProperty(VobMfFactory::getId(code), new RdfLiteral(text));
      // The temporary pointer lives until the end of this statement, so the document is released
      // only after makeDefinition has returned its string.
      const std::string xml = RdfWriter::makeDefinition(
          std::unique_ptr<xercesc::DOMDocument, Release>(RdfWriter::createDocument(&resource))
              .get());
      std::unique_ptr<xercesc::DOMDocument, Release> parsed(
          vobParseDoc(xml.data(), static_cast<uint32_t>(xml.size()), 0x0A, nullptr));
      RdfParserContext context;
      context.addDefaultSchema(mapType.schema());
      std::unique_ptr<Rdf> back(RdfParser().parseRdf(parsed.get(), context, u""));
      ASSERT_EQ(back->resources().size(), 1u) << xml;
      const RdfResource& read = *back->resources()[0];
      // Both sizes are asserted before indexing. An empty text must still give two properties, so
      // dropping the empty element fails here.
      ASSERT_EQ(read.properties().size(), 2u) << xml;
      EXPECT_EQ(read.properties()[1]->type(), VobMfFactory::getId(code)) << xml;
      EXPECT_EQ(read.properties()[1]->value()->toLiteral()->value(), text) << xml;
    }
  }
}

}  // namespace
