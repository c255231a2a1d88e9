// The searchable attributes that writers put into definition entries.
#include <gtest/gtest.h>

#include <optional>

#include "core_test_support.h"
#include "vobmf/def_domains.h"

namespace {

using core_test::utf8;

std::unique_ptr<VobStanza> stanzaOf(const VobDomain& domain, const char16_t* name) {
  const VobId id = domain.parseId(name);
  std::unique_ptr<VobStanza> stanza = domain.createStanza(id, nullptr);
  stanza->setFreeForm(domain.createFreeForm());
  return stanza;
}

std::optional<std::string> value(const VobStanza& stanza, const char* name) {
  if (!stanza.hasAttrValue(name)) return std::nullopt;
  return utf8(stanza.getAttrValue(name, false));
}

TEST(StanzaCompletionTest, XmlDocumentAttributes) {
  const struct {
    const char16_t* namespaceUri;
    bool handle;
    const char16_t* schema;
    std::optional<std::string> uri, xmlschema;
    std::string handled;
  } cases[] = {
      {u"urn:a", false, u"ns1:'urn:s'", std::nullopt, "urn:s^ns1", "yes"},
      {u"urn:a", true, u"::s", std::nullopt, "s^:", "yes"},
      {nullptr, true, nullptr, std::nullopt, std::nullopt, "yes"},
      {u"urn:a", true, nullptr, "urn:a", std::nullopt, "yes"},
      {u"urn:a", false, nullptr, std::nullopt, std::nullopt, "no"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<VobStanza> stanza = stanzaOf(VobDataDefDomain::getInstance(), u"ns1:doc");
    VobDataDefDomain::completeXmlDocStanza(*stanza, u"Order", c.namespaceUri, c.handle, c.schema);
    EXPECT_EQ(value(*stanza, "docname"), "Order");
    EXPECT_EQ(value(*stanza, "namespaceuri"), c.uri);
    EXPECT_EQ(value(*stanza, "xmlschema"), c.xmlschema);
    EXPECT_EQ(value(*stanza, "handlenamespaces"), c.handled);
  }
}

TEST(StanzaCompletionTest, BadSchemaIdentifierRaisesAfterTheDocName) {
  std::unique_ptr<VobStanza> stanza = stanzaOf(VobDataDefDomain::getInstance(), u"ns1:doc");
  EXPECT_EQ(core_test::raised([&] {
              VobDataDefDomain::completeXmlDocStanza(*stanza, u"Order", nullptr, false, u"a<b");
            }).substr(0, 6),
            "21014:");
  EXPECT_EQ(value(*stanza, "docname"), "Order");
  EXPECT_EQ(value(*stanza, "handlenamespaces"), std::nullopt);
}

TEST(StanzaCompletionTest, MapDescriptionIsACompositeKey) {
  const VobDomain& formats = VobDataDefDomain::getInstance();
  std::unique_ptr<VobStanza> stanza = stanzaOf(VobMapDefDomain::getInstance(), u"ns1:map");
  VobMapDefDomain::completeStanza(*stanza, formats.parseId(u"ns1:fmtA"), formats.parseId(u"::fmtB"),
                                  false);
  EXPECT_EQ(value(*stanza, "mapdesc"), "fmtA;fmtB;ns1;:");
  EXPECT_EQ(value(*stanza, "usermap"), std::nullopt);

  // The repository's composite-key reader gives the two formats back.
  const std::vector<VobId> ids =
      formats.parseCompositeLdapKey(stanza->getAttrValue("mapdesc", false), 2);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], formats.parseId(u"ns1:fmtA"));
  EXPECT_EQ(ids[1], formats.parseId(u"::fmtB"));

  VobMapDefDomain::completeStanza(*stanza, formats.parseId(u"x"), formats.parseId(u"y"), true);
  EXPECT_EQ(value(*stanza, "mapdesc"), "x;y;;");
  EXPECT_EQ(value(*stanza, "usermap"), "yes");
}

}  // namespace

namespace {

TEST(StanzaCompletionTest, SchemaTargetNamespace) {
  const struct {
    const char16_t* document;
    std::optional<std::string> uri;  // nullopt: nothing written
    const char* error;               // raised, or null
  } cases[] = {
      {u"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:o\"/>",
       "urn:o", nullptr},
      {u"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>", std::nullopt, nullptr},
      {u"<other/>", std::nullopt,
       "21054: property 'document' error: 'The root element name of an XML Schema should be "
       "'schema'.'"},
      {u"<schema", std::nullopt, "21054: property 'document' error: "},
      // An external entity is never read.
      {u"<!DOCTYPE schema [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
       u"<schema targetNamespace=\"x\"><a>&e;</a></schema>",
       "x", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.document));
    std::unique_ptr<VobStanza> stanza = stanzaOf(VobXmlSchemaDomain::getInstance(), u"ns1:s");
    const std::string raised =
        core_test::raised([&] { VobXmlSchemaDomain::completeStanza(*stanza, c.document); });
    if (c.error) {
      EXPECT_EQ(raised.rfind(c.error, 0), 0u) << raised;
    } else {
      EXPECT_EQ(raised, "none");
    }
    EXPECT_EQ(value(*stanza, "namespaceuri"), c.uri);
  }
  std::unique_ptr<VobStanza> stanza = stanzaOf(VobXmlSchemaDomain::getInstance(), u"ns1:s");
  EXPECT_EQ(core_test::raised([&] { VobXmlSchemaDomain::completeStanza(*stanza, nullptr); }),
            "21020: Internal error: schemaDoc");
}

}  // namespace
