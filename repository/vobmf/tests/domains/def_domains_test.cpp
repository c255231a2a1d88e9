// The five definition domains: entry DNs, containers, free forms, stanzas
// and the one pool they live in.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobmf/def_domains.h"

namespace {

using core_test::utf8;

struct DomainCase {
  const VobDomain& (*domain)();
  VobDomainType type;
  const char* name;
  const char* objectClass;
  std::vector<std::string> further;
};

const VobDomain& dataDef() { return VobDataDefDomain::getInstance(); }
const VobDomain& mapDef() { return VobMapDefDomain::getInstance(); }
const VobDomain& xmlEntity() { return VobXmlEntityDomain::getInstance(); }
const VobDomain& funcLib() { return VobFuncLibDefDomain::getInstance(); }
const VobDomain& xmlSchema() { return VobXmlSchemaDomain::getInstance(); }

const DomainCase kDomains[] = {
    {dataDef,
     VOB_DOMAIN_MESSAGE_FORMAT,
     "MessageFormat",
     "MetaDataEntry",
     {"compatver", "definition", "mdrtype", "docname", "namespaceuri", "handlenamespaces",
      "xmlschema"}},
    {mapDef,
     VOB_DOMAIN_MESSAGE_MAP,
     "MessageMap",
     "MessageMap",
     {"compatver", "definition", "mapdesc", "usermap"}},
    {xmlEntity,
     VOB_DOMAIN_XML_ENTITY,
     "XmlEntity",
     "MetaDataEntry",
     {"compatver", "definition", "mdrtype"}},
    {funcLib,
     VOB_DOMAIN_FUNCTION_LIBRARY,
     "FunctionLibrary",
     "MetaDataEntry",
     {"compatver", "definition", "mdrtype"}},
    {xmlSchema,
     VOB_DOMAIN_XML_SCHEMA,
     "XmlSchema",
     "MetaDataEntry",
     {"compatver", "definition", "mdrtype", "namespaceuri"}},
};

TEST(DefDomainsTest, FormatEntryLiesBelowItsNamespace) {
  const VobId id = dataDef().parseId(u"ns1:orders");
  const VobId ns = VobNamespaceDomain::getInstance().parseId(u"ns1");
  EXPECT_EQ(utf8(id.entryDn()), "cn=orders,dc=MessageFormat,dc=Metadata," + utf8(ns.entryDn()));
  EXPECT_EQ(utf8(id.toString()), "ns1:orders");
}

TEST(DefDomainsTest, EachDomainHasItsTypeContainerAndForm) {
  for (const DomainCase& c : kDomains) {
    SCOPED_TRACE(c.name);
    const VobDomain& domain = c.domain();
    EXPECT_EQ(domain.type(), c.type);
    EXPECT_EQ(&domain, &c.domain());
    EXPECT_EQ(domain.parentConnectorRdns(VobDomain::root()),
              (std::vector<std::string>{"Metadata", c.name}));
    EXPECT_EQ(utf8(domain.parentConnectorDn(VobDomain::null())),
              std::string("dc=") + c.name + ",dc=Metadata,");

    std::unique_ptr<VobFreeFormAdapter> form = domain.createFreeForm();
    EXPECT_EQ(form->getObjectclass(), c.objectClass);
    const VobAttrValueList* classes = form->getAttrValues("objectclass");
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(classes->back(), c.objectClass);
    EXPECT_EQ(*form->getAttrValues("version"), VobAttrValueList{"320"});
    for (const std::string& name : c.further) {
      const VobAttrValueList* values = form->getAttrValues(name.c_str());
      ASSERT_NE(values, nullptr) << name;
      EXPECT_TRUE(values->empty()) << name;
    }
    EXPECT_EQ(form->getAttrValues("mdrtype") != nullptr, c.type != VOB_DOMAIN_MESSAGE_MAP);
  }
}

TEST(DefDomainsTest, StanzasAreDefinitionStanzasWithTheGivenVersion) {
  for (const DomainCase& c : kDomains) {
    SCOPED_TRACE(c.name);
    const VobId id = c.domain().parseId(u"ns1:x");
    std::unique_ptr<VobStanza> plain = c.domain().createStanza(id, nullptr);
    ASSERT_NE(vobPtrCast<VobDefinitionStanza>(plain.get()), nullptr);
    EXPECT_EQ(plain->getFreeForm(), nullptr);
    std::unique_ptr<VobStanza> versioned = c.domain().createStanza(id, "400");
    EXPECT_EQ(utf8(versioned->version()), "400");
    EXPECT_EQ(versioned->id(), id);
  }
}

TEST(DefDomainsTest, ConnectorListIsAFreshCopy) {
  std::vector<std::string> rdns = mapDef().parentConnectorRdns(VobDomain::root());
  rdns.push_back("changed");
  EXPECT_EQ(mapDef().parentConnectorRdns(VobDomain::root()).size(), 2u);
}

TEST(DefDomainsTest, UriDomainsCastToTheirBase) {
  auto cast = [](const VobDomain& domain, const VobTypeInfo& type) {
    return domain.rttiCast(type, nullptr);
  };
  EXPECT_EQ(cast(xmlEntity(), VobUriBasedDomain::rttiClassInfo()), &xmlEntity());
  EXPECT_EQ(cast(xmlSchema(), VobUriBasedDomain::rttiClassInfo()), &xmlSchema());
  EXPECT_EQ(cast(dataDef(), VobUriBasedDomain::rttiClassInfo()), nullptr);
  EXPECT_EQ(cast(dataDef(), VobNamespaceScopeDomain::rttiClassInfo()), &dataDef());
}

TEST(DefDomainsTest, UriNamesWithColonsAreQuoted) {
  const VobId id = xmlSchema().parseId(u"ns1:'http://example.com/orders'");
  EXPECT_EQ(utf8(id.name()), "http://example.com/orders");
  EXPECT_EQ(utf8(id.toString()), "ns1:'http://example.com/orders'");
  EXPECT_EQ(utf8(id.entryDn()).rfind("cn=http://example.com/orders,dc=XmlSchema,dc=Metadata,", 0),
            0u);
}

}  // namespace
