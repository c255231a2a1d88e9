/*
 * Looks domains up by enum type and by numeric type id, and drives the checks and splitting of
 * names and directory keys. Built-in types are answered without help from a module, while others
 * depend on the modules alive at that moment. Registered domains stay in a process-wide list, so
 * the tests leave those they register undeleted and compare indexes relative to one another
 * instead of with fixed numbers. The key tests turn text into identifiers and back through the
 * format domain of the support header.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/core_test_support.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/module.h"
#include "vobcore/impl/namespace_domain.h"

namespace {

using core_test::formatDomain;
using core_test::raised;
using core_test::schemaDomain;
using core_test::utf8;

// Serves one domain type and counts what it was asked.
class OneTypeModule : public VobModule {
 public:
  // No install call follows construction: the tests rely on the object being asked from here until
  // it is destroyed, so its scope sets that span.
  OneTypeModule(VobDomainType type, const VobDomain* domain) : m_type(type), m_domain(domain) {}
  int asked = 0;

 protected:
  VobRdfFactory* reqCreateFactory(const VobDomain&) override { return nullptr; }
  VobManager* reqCreateManager(const VobTypeInfo&, VobRepositoryImpl&) override { return nullptr; }
  const VobDomain* reqGetDomain(VobDomainType type) override {
    // Counted before the type is compared, so a request this module turns down shows up too; the
    // order tests depend on that.
    ++asked;
    return type == m_type ? m_domain : nullptr;
  }

 private:
  VobDomainType m_type;
  // Not owned; it must outlive the module, which holds for the support header's domains because
  // they are never deleted.
  const VobDomain* m_domain;
};

TEST(DomainRegistry, BuiltInTypes) {
  EXPECT_EQ(&VobDomain::getInstance(VOB_DOMAIN_NULL), &VobDomain::null());
  EXPECT_EQ(&VobDomain::getInstance(VOB_DOMAIN_ROOT), &VobDomain::root());
  EXPECT_EQ(&VobDomain::getInstance(VOB_DOMAIN_NAMESPACE), &VobNamespaceDomain::getInstance());
  // For a built-in type the type id carries a fixed number, 2 for namespaces and 1 for the root,
  // and leads to the same instance as the enum value.
  EXPECT_EQ(&VobDomain::getInstance(VobDomainTypeId(2)), &VobNamespaceDomain::getInstance());
  EXPECT_EQ(VobNamespaceDomain::getInstance().typeId(), VobDomainTypeId(2));
  EXPECT_EQ(VobDomain::root().typeId(), VobDomainTypeId(1));
  // The null domain's index lies in the range from 10 up, where generic domains are numbered too,
  // so just the lower bound is checked.
  EXPECT_GE(VobDomain::null().typeId().typeIndex(), 10);
  EXPECT_EQ(&VobDomain::getInstance(VobDomain::null().typeId()), &VobDomain::null());
  // Values without a domain give the null domain instead of raising.
  for (VobDomainType unused : {static_cast<VobDomainType>(6), static_cast<VobDomainType>(7)})
    EXPECT_TRUE(VobDomain::getInstance(unused).isNull());
}

TEST(DomainRegistry, RefusedLookups) {
  // Many domains share the generic type, so it cannot pick one out; such a domain is looked up by
  // its type id.
  EXPECT_EQ(raised([] { VobDomain::getInstance(VOB_DOMAIN_GENERIC); }),
            "21020: Internal error: type < VOB_DOMAIN_LAST");
  // Index 0 means "not set", the same as a default-constructed id.
  EXPECT_EQ(raised([] { VobDomain::getInstance(VobDomainTypeId(0)); }),
            "21020: Internal error: typeId");
  EXPECT_EQ(raised([] { VobDomain::getInstance(VobDomainTypeId()); }),
            "21020: Internal error: typeId");
  // Taken relative to the maximum, so the index is past the end however many domains other tests
  // have registered.
  EXPECT_EQ(
      raised([] { VobDomain::getInstance(VobDomainTypeId(VobDomainTypeId::maxIndex() + 5)); }),
      "21020: Internal error: i >=0 && i < m_domainList.size()");
}

TEST(DomainRegistry, GenericDomainsGetConsecutiveIds) {
  auto* first = new VobGenDomain("First");
  auto* second = new VobGenDomain("Second");
  // A generic domain has no type id until it is registered, and asking for one earlier raises.
  EXPECT_EQ(raised([&] { first->typeId(); }), "21020: Internal error: m_typeId");
  first->registerInstance();
  second->registerInstance();
  const int32_t id = first->typeId().typeIndex();
  EXPECT_GE(id, 10);
  EXPECT_EQ(second->typeId().typeIndex(), id + 1);
  // The maximum is one past the last index given: if first is 10 and second 11, it is 12.
  EXPECT_EQ(VobDomainTypeId::maxIndex(), id + 2);
  EXPECT_EQ(&VobDomain::getInstance(first->typeId()), first);
  EXPECT_EQ(&VobDomain::getInstance(second->typeId()), second);
  // Registering again would give the domain a second id, so it is refused once an id is set.
  EXPECT_EQ(raised([&] { first->registerInstance(); }),
            "21020: Internal error: m_type != VOB_DOMAIN_GENERIC || !m_typeId");
  std::ostringstream os;
  os << *second;
  EXPECT_EQ(os.str(), std::to_string(id + 1));
}

TEST(DomainRegistry, TakenIdIsRefused) {
  // This call makes the format domain claim its id first; without it the local object below would
  // take the id instead of being refused.
  const VobDomain& first = formatDomain();
  EXPECT_EQ(first.typeId(), VobDomainTypeId(VOB_DOMAIN_MESSAGE_FORMAT));
  EXPECT_EQ(raised([] {
              core_test::TestDomain<VobNamespaceScopeDomain> second(VOB_DOMAIN_MESSAGE_FORMAT, u"");
            }),
            "21020: Internal error: !dl[tIndex]");
}

TEST(DomainRegistry, ModulesAreAskedLastInstalledFirst) {
  OneTypeModule a(VOB_DOMAIN_MESSAGE_FORMAT, &formatDomain());
  OneTypeModule b(VOB_DOMAIN_XML_SCHEMA, &schemaDomain());
  EXPECT_EQ(&VobDomain::getInstance(VOB_DOMAIN_XML_SCHEMA), &schemaDomain());
  // b was constructed last, so it is asked first, and its answer ends the search before a is
  // reached.
  EXPECT_EQ(b.asked, 1);
  EXPECT_EQ(a.asked, 0);
  EXPECT_EQ(&VobDomain::getInstance(VOB_DOMAIN_MESSAGE_FORMAT), &formatDomain());
  // b is asked again and returns null, which passes the request on to a: b now stands at 2 and a
  // at 1.
  EXPECT_EQ(b.asked, 2);
  EXPECT_EQ(a.asked, 1);
  EXPECT_EQ(&VobDomain::getInstance(VobDomainTypeId(VOB_DOMAIN_XML_SCHEMA)), &schemaDomain());
  EXPECT_TRUE(VobDomain::getInstance(VOB_DOMAIN_MESSAGE_MAP).isNull());
  const int asked = a.asked + b.asked;
  // Built-in types must not reach the modules, so the sum of both counters stays as it was.
  VobDomain::getInstance(VOB_DOMAIN_NULL);
  VobDomain::getInstance(VOB_DOMAIN_ROOT);
  VobDomain::getInstance(VOB_DOMAIN_NAMESPACE);
  EXPECT_EQ(a.asked + b.asked, asked);
  EXPECT_EQ(VobModule::createFactory(formatDomain()), nullptr);
}

TEST(DomainRegistry, RemovedModuleIsNotAsked) {
  {
    OneTypeModule gone(VOB_DOMAIN_MESSAGE_FORMAT, &formatDomain());
    EXPECT_FALSE(VobDomain::getInstance(VOB_DOMAIN_MESSAGE_FORMAT).isNull());
  }
  // The format domain still exists and holds its type id, yet the lookup gives the null domain:
  // the enum lookup needs a living module and does not remember an earlier answer.
  EXPECT_TRUE(VobDomain::getInstance(VOB_DOMAIN_MESSAGE_FORMAT).isNull());
}

TEST(DomainNames, Validation) {
  const VobDomain& domain = VobNamespaceDomain::getInstance();
  // Positions count from zero, so "ab%" gives 2. An empty name passes here although parsing an
  // empty text is refused.
  const std::pair<const char16_t*, int> cases[] = {
      // name, position of the first bad character (-1: valid)
      {u"", -1},
      {u"abc", -1},
      {u"a~b$c@d", -1},
      {u"!x#y", -1},
      {u"a-b_c9", -1},
      {u"a:b", 1},
      {u"a.b", 1},
      {u"a b", 1},
      {u"a/b", 1},
      {u"ab%", 2},
      {u"\u00e9t\u00e9", -1},
  };
  for (const auto& [name, bad] : cases)
    EXPECT_EQ(core_test::badPosition(domain, name), bad) << utf8(name);
  EXPECT_EQ(raised([&] { domain.isValidName(static_cast<const char16_t*>(nullptr)); }),
            "21020: Internal error: name");
  EXPECT_EQ(raised([&] { domain.validateName(u"ok%"); }),
            "21014: Invalid symbol: '%', found in: 'ok%'");
  EXPECT_EQ(domain.validateName(u"ok"), u"ok");
}

TEST(DomainNames, QuotingAndDelimiters) {
  const VobDomain& domain = VobNamespaceDomain::getInstance();
  std::u16string name = u"a:b";
  // Without support for quotes the name comes back unchanged, even though it contains the reserved
  // ':'.
  EXPECT_EQ(domain.quoteName(name), u"a:b");
  EXPECT_EQ(domain.reservedChars(), u":.");
  EXPECT_EQ(domain.ldapKeySeparator(), u';');
  EXPECT_FALSE(domain.isQuotesSupported());
}

TEST(DomainKeys, SingleKeys) {
  // A key puts the name before the scope, the reverse of the text form: "obj;ns1" is "ns1:obj".
  const VobId obj = formatDomain().parseLdapKey(u"obj;ns1");
  EXPECT_EQ(&obj.domain(), &formatDomain());
  EXPECT_EQ(obj.print(), "ns1:obj");
  EXPECT_EQ(obj.scope(), vobParseNamespaceId(u"ns1"));
  // A scope part of ":" stands for the root.
  const VobId nsId = VobNamespaceDomain::getInstance().parseLdapKey(u"ns1;:");
  EXPECT_EQ(nsId, vobParseNamespaceId(u":ns1"));
  const VobId inRoot = formatDomain().parseLdapKey(u"obj;:a.b");
  EXPECT_EQ(inRoot.print(), ":a.b:obj");
  // A key ending in the separator has an empty last part: no scope.
  const VobId noScope = formatDomain().parseLdapKey(u"obj;");
  EXPECT_TRUE(noScope.scope().isNull());
  EXPECT_EQ(noScope.print(), "obj");
  // Keys are the identifiers' own.
  for (const VobId& id : {obj, nsId, inRoot, noScope}) {
    // The two halves already contain the separator, so joining them gives the whole key.
    const VobLdapKey key = id.makeLdapKey();
    EXPECT_EQ(id.domain().parseLdapKey(key.first + key.second), id) << id.print();
  }
}

TEST(DomainKeys, MalformedKeys) {
  // A single key needs exactly one separator; two or more are refused with the same message as
  // none. After the split the name and the scope are still checked on their own.
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"", "21110: Invalid LDAP key syntax of MDR id, [;] not found in []"},
      {u"a;b;c", "21110: Invalid LDAP key syntax of MDR id, [;] not found in [a;b;c]"},
      {u"a;b;c;d", "21110: Invalid LDAP key syntax of MDR id, [;] not found in [a;b;c;d]"},
      {u"a:b;ns", "21014: Invalid symbol: ':', found in: 'a:b'"},
      {u"a;ns..x", "21014: Invalid ID syntax: 's..x'"},
  };
  for (const auto& [key, expected] : cases)
    EXPECT_EQ(raised([&k = key] { formatDomain().parseLdapKey(k); }), expected) << utf8(key);
}

TEST(DomainKeys, CompositeKeys) {
  // Names come first and their scopes follow in the same order: with a count of 2, piece i takes
  // parts i and i + 2, so "src" pairs with ":a" and "tgt" with "b".
  const std::vector<VobKeyPiece> raw = formatDomain().parseCompositeLdapKeyRaw(u"src;tgt;:a;b", 2);
  ASSERT_EQ(raw.size(), 2u);
  EXPECT_EQ(raw[0].name, u"src");
  EXPECT_EQ(raw[0].scope, u":a");
  EXPECT_EQ(raw[1].name, u"tgt");
  EXPECT_EQ(raw[1].scope, u"b");
  const std::vector<VobId> ids = formatDomain().parseCompositeLdapKey(u"src;tgt;:a;b", 2);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0].print(), ":a:src");
  EXPECT_EQ(ids[1].print(), "b:tgt");
  // Fewer parts leave the later pairs empty.
  const std::vector<VobKeyPiece> fewer = formatDomain().parseCompositeLdapKeyRaw(u"x;y", 2);
  EXPECT_EQ(fewer[0].name, u"x");
  EXPECT_EQ(fewer[1].name, u"y");
  EXPECT_EQ(fewer[0].scope, u"");
  // Two pairs hold at most four parts, so six are refused.
  EXPECT_EQ(raised([] { formatDomain().parseCompositeLdapKeyRaw(u"a;b;c;d;e;f", 2); }),
            "21110: Invalid LDAP key syntax of MDR id, [;] not found in [a;b;c;d;e;f]");
}

TEST(DomainRtti, CastsFollowTheClassChain) {
  const VobDomain& domain = VobNamespaceDomain::getInstance();
  EXPECT_STREQ(domain.rttiTypeInfo().name(), "VobNamespaceDomain");
  EXPECT_EQ(domain.rttiCast(VobDomain::rttiClassInfo(), nullptr), &domain);
  EXPECT_EQ(domain.rttiCast(VobGenDomain::rttiClassInfo(), nullptr), nullptr);
  // The test subclass declares no type information of its own, so the name is that of its base.
  EXPECT_STREQ(schemaDomain().rttiTypeInfo().name(), "VobUriBasedDomain");
  EXPECT_NE(schemaDomain().rttiCast(VobNamespaceScopeDomain::rttiClassInfo(), nullptr), nullptr);
}

}  // namespace
