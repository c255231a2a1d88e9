/*
 * Sets up generic domains from a name, an object class and attribute lists, then checks the
 * entries, identifiers and stanzas they produce. Identifiers of such a domain are a single name
 * directly below the root, so parsing accepts no namespace and the connector methods refuse other
 * parents. Most tests share one registered dictionary domain, which stays alive for the whole
 * process.
 */
#include <gtest/gtest.h>

#include "tests/core_test_support.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/namespace_domain.h"

namespace {

using core_test::raised;
using core_test::utf8;

// A dictionary as its owning library sets it up, once per process.
const VobGenDomain& dictionary() {
  // The function-local static registers the domain once, on first use, so address comparisons in
  // different tests see the same instance.
  static const VobGenDomain& domain =
      core_test::registerGenDomain("Dictionary", "Dictionary", "entrytext");
  return domain;
}

TEST(GenDomain, KnownAttributesAndNewEntries) {
  EXPECT_EQ(dictionary().knownAttributes(),
            (std::vector<std::string>{"cn", "objectclass", "description", "entrytext"}));
  const auto form = dictionary().createFreeForm();
  EXPECT_EQ(form->getObjectclass(), "Dictionary");
  // Known attributes are present with empty lists; just the object class and the version passed at
  // setup have values. The version is here although knownAttributes() does not list it.
  const VobAttrMap expected = {{"cn", {}},
                               {"description", {}},
                               {"entrytext", {}},
                               {"objectclass", {"Dictionary"}},
                               {"version", {"320"}}};
  EXPECT_EQ(form->getKnownAttrs(), expected);

  // Not registered, so it may go with the test.
  VobGenDomain withLists("Lists");
  const char* required[] = {"a", "b"};
  const char* optional[] = {"c"};
  // Each count precedes its array. The result places required names before "description" and
  // optional ones after it.
  withLists.setStanzaInfo("Entry", nullptr, 2, required, 1, optional, nullptr);
  EXPECT_EQ(withLists.knownAttributes(),
            (std::vector<std::string>{"cn", "objectclass", "a", "b", "description", "c"}));
}

TEST(GenDomain, IdentifiersAreOneNameBelowTheRoot) {
  const VobId id = dictionary().parseId(u"x");
  EXPECT_EQ(id.scope(), VobId::root());
  EXPECT_EQ(&id.domain(), &dictionary());
  EXPECT_EQ(id.print(), "x");
  EXPECT_EQ(utf8(id.entryDn()), "cn=x,dc=Dictionary,");
  const VobLdapKey key = id.makeLdapKey();
  EXPECT_EQ(utf8(key.first + key.second), "x;:");
  EXPECT_EQ(dictionary().parseLdapKey(u"x;:"), id);
  // 'x' has the code 120, so the expected hash is 600.
  EXPECT_EQ(id.hash(), 5u * 'x');
  EXPECT_EQ(dictionary().parseId(" x "), id);
  EXPECT_EQ(dictionary().parseId(std::string("x")), id);
  EXPECT_EQ(dictionary().parseId(id.toString()), id);
  // Name and scope are equal here, so it is the domain that keeps the two identifiers apart.
  EXPECT_NE(id, VobNamespaceDomain::getInstance().parseId(u":x"));
  EXPECT_TRUE(dictionary().newId().scope().isRoot());
}

TEST(GenDomain, SyntaxErrors) {
  // Even a leading ':' for the root is refused, since the root is already implied.
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"a.b", "21014: Invalid ID syntax: 'a.b'"},
      {u"a:b", "21014: Invalid ID syntax: 'a:b'"},
      {u":a", "21014: Invalid ID syntax: ':a'"},
      {u"", "21014: Invalid ID syntax: ''"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(raised([&t = text] { dictionary().parseId(t); }), expected) << utf8(text);
}

TEST(GenDomain, ScopesOtherThanTheRootAreRefused) {
  const VobDomain& ns = VobNamespaceDomain::getInstance();
  const char* refused = "21021: Precondition failed: d.isRoot()";
  EXPECT_EQ(raised([&] { dictionary().parentConnectorDn(ns); }), refused);
  EXPECT_EQ(raised([&] { dictionary().parentConnectorRdns(ns); }), refused);
  EXPECT_EQ(raised([&] { dictionary().parentDelim(ns); }), refused);
  // Zero means no delimiter, which is why the identifier prints as "x" and not ":x".
  EXPECT_EQ(dictionary().parentDelim(VobDomain::root()), 0);
  EXPECT_EQ(dictionary().parentConnectorDn(VobDomain::root()), u"dc=Dictionary,");
  EXPECT_EQ(dictionary().parentConnectorRdns(VobDomain::root()),
            std::vector<std::string>{"Dictionary"});
  EXPECT_TRUE(dictionary().hasParent(VobDomain::root()));
  // hasParent answers false where the connector methods raise, so it can be asked first.
  EXPECT_FALSE(dictionary().hasParent(ns));
}

TEST(GenDomain, StanzasCarryTheFreeForm) {
  const VobId id = dictionary().parseId(u"x");
  // A version given here replaces the "320" from the setup; a null one, as further down, keeps it.
  const auto stanza = dictionary().createStanza(id, "310");
  EXPECT_EQ(stanza->id(), id);
  EXPECT_EQ(stanza->version(), u"310");
  EXPECT_EQ(stanza->objectclass(), u"Dictionary");
  EXPECT_FALSE(stanza->hasAttrValue("entrytext"));
  // Attribute names match regardless of case: the value set as "EntryText" is read back as
  // "entrytext".
  stanza->setAttrValue("EntryText", u"caf\u00e9");
  EXPECT_EQ(stanza->getAttrValue("entrytext", false), u"caf\u00e9");
  // The stanza speaks UTF-16 while the free form stores UTF-8, so the one character U+00E9 becomes
  // the two bytes C3 A9.
  EXPECT_EQ(*stanza->getFreeForm()->getAttrValues("entrytext"), VobAttrValueList{"caf\xc3\xa9"});
  const auto unversioned = dictionary().createStanza(id, nullptr);
  EXPECT_EQ(unversioned->version(), u"320");
}

}  // namespace
