/*
 * Parses namespace and object texts and checks the scope chain that results, then the delimiters,
 * connectors and stanzas of the namespace domain. A text is read from the outermost name to the
 * innermost, while an identifier is walked the other way, from its own name through scope(). Each
 * chain ends in the root or in the null identifier, depending on whether the text was anchored
 * with a leading ':'.
 */
#include <gtest/gtest.h>

#include "tests/core_test_support.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/stanza.h"

namespace {

using core_test::formatDomain;
using core_test::raised;
using core_test::utf8;

const VobNamespaceDomain& nsDomain() { return VobNamespaceDomain::getInstance(); }

// The chain of names from the identifier outwards, with the end of the
// chain: "b<a<ROOT", "b<a<NULL".
std::string chain(VobId id) {
  std::string out;
  // Must stop at a system identifier, because the root and the null identifier both raise when
  // asked for a name. The parameter is a copy, so the caller's identifier is not moved along.
  for (; !id.isSystem(); id = id.scope()) out += utf8(id.name()) + "<";
  return out + (id.isRoot() ? "ROOT" : "NULL");
}

TEST(NamespaceDomain, ParsesNamespaceTexts) {
  // A leading ':' anchors the chain at the root and its absence leaves it open: ":a.b" gives
  // "b<a<ROOT" but "a.b" gives "b<a<NULL". Blanks around names and delimiters are dropped.
  const std::pair<const char16_t*, const char*> cases[] = {
      {u":", "ROOT"},       {u" : ", "ROOT"},           {u":a", "a<ROOT"}, {u":a.b", "b<a<ROOT"},
      {u"a.b", "b<a<NULL"}, {u" : a . b ", "b<a<ROOT"}, {u"a", "a<NULL"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(chain(vobParseNamespaceId(text)), expected) << utf8(text);
}

TEST(NamespaceDomain, SyntaxErrors) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"", "21014: Invalid ID syntax: ''"},     {u"a:b", "21014: Invalid ID syntax: 'a:b'"},
      {u"::", "21014: Invalid ID syntax: '::'"}, {u":a:b", "21014: Invalid ID syntax: ':a:b'"},
      {u".a", "21014: Invalid ID syntax: '.a'"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(raised([&t = text] { vobParseNamespaceId(t); }), expected) << utf8(text);
}

TEST(NamespaceDomain, ParsesObjectTexts) {
  // The last name is the object and the rest its namespace, whether ':' or '.' stands between
  // them. In "::obj" the first ':' is the root scope and the second the delimiter, so it equals
  // ":obj".
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"obj", "obj<NULL"},          {u":obj", "obj<ROOT"},      {u"::obj", "obj<ROOT"},
      {u"ns:obj", "obj<ns<NULL"},    {u"ns.obj", "obj<ns<NULL"}, {u":a.b:obj", "obj<b<a<ROOT"},
      {u":a.b.obj", "obj<b<a<ROOT"},
  };
  for (const auto& [text, expected] : cases) {
    const VobId id = formatDomain().parseId(text);
    EXPECT_EQ(chain(id), expected) << utf8(text);
    EXPECT_EQ(&id.domain(), &formatDomain());
    // The root and the null identifier belong to system domains, so just a real namespace scope
    // can be compared with the namespace domain.
    if (!id.scope().isSystem()) {
      EXPECT_EQ(&id.scope().domain(), &nsDomain());
    }
  }
  EXPECT_EQ(formatDomain().parseId(u"ns.obj"), formatDomain().parseId(u"ns:obj"));
  EXPECT_EQ(formatDomain().parseId(u"ns.obj").print(), "ns:obj");
  EXPECT_EQ(raised([] { formatDomain().parseId(u"a:b:c"); }), "21014: Invalid ID syntax: 'a:b:c'");
  // This text is the root for the namespace domain, but an object needs a name after the
  // delimiter.
  EXPECT_EQ(raised([] { formatDomain().parseId(u":"); }), "21014: Invalid ID syntax: ':'");
  EXPECT_EQ(raised([] { formatDomain().parseId(u""); }), "21014: Invalid ID syntax: ''");
}

TEST(NamespaceDomain, DelimitersAndConnectors) {
  // The delimiter depends on the parent, ':' below the root and '.' below another namespace, which
  // together build ":a.b".
  EXPECT_EQ(nsDomain().parentDelim(VobDomain::root()), u':');
  EXPECT_EQ(nsDomain().parentDelim(nsDomain()), u'.');
  EXPECT_TRUE(nsDomain().hasParent(nsDomain()));
  EXPECT_TRUE(nsDomain().hasParent(VobDomain::root()));
  EXPECT_FALSE(nsDomain().hasParent(formatDomain()));
  EXPECT_EQ(nsDomain().parentConnectorDn(VobDomain::root()), u"dc=Namespace,");
  // A nested namespace sits directly below its parent's entry, so nothing is inserted between the
  // two; below the root it is "dc=Namespace,".
  EXPECT_EQ(nsDomain().parentConnectorDn(nsDomain()), u"");
  EXPECT_EQ(nsDomain().parentConnectorRdns(VobDomain::root()),
            std::vector<std::string>{"Namespace"});
  EXPECT_TRUE(nsDomain().parentConnectorRdns(nsDomain()).empty());

  // With no scope there is nothing to separate, so the identifier prints as the bare name.
  EXPECT_EQ(formatDomain().parentDelim(VobDomain::null()), 0);
  EXPECT_EQ(formatDomain().parentDelim(nsDomain()), u':');
  EXPECT_EQ(formatDomain().parentDelim(VobDomain::root()), u':');
  EXPECT_TRUE(formatDomain().hasParent(nsDomain()));
  EXPECT_FALSE(formatDomain().hasParent(formatDomain()));
}

TEST(NamespaceDomain, NewIdentifiersAndEntries) {
  const VobId id = nsDomain().newId();
  // A new namespace identifier starts without a scope, unlike one of a generic domain, which
  // starts below the root.
  EXPECT_TRUE(id.scope().isNull());
  EXPECT_EQ(id.name(), u"");
  EXPECT_EQ(&id.domain(), &nsDomain());

  const auto form = nsDomain().createFreeForm();
  EXPECT_EQ(form->getObjectclass(), "Namespace");
  const VobAttrMap expected = {
      {"cn", {}}, {"description", {}}, {"objectclass", {"Namespace"}}, {"version", {"320"}}};
  EXPECT_EQ(form->getKnownAttrs(), expected);

  const VobId nsId = vobParseNamespaceId(u":a");
  const auto stanza = nsDomain().createStanza(nsId, "310");
  EXPECT_EQ(stanza->id(), nsId);
  EXPECT_STREQ(stanza->rttiTypeInfo().name(), "VobNamespaceStanza");
  EXPECT_EQ(stanza->version(), u"310");
  EXPECT_EQ(stanza->getFreeForm()->getObjectclass(), "Namespace");
  // Without a version the stanza waits for the free form read or built.
  const auto plain = nsDomain().createStanza(nsId, nullptr);
  EXPECT_EQ(plain->getFreeForm(), nullptr);
  // Until a free form is attached, reading and writing both raise instead of answering with
  // defaults.
  EXPECT_EQ(raised([&] { plain->version(); }), "21020: Internal error: m_freeForm.get()");
  EXPECT_EQ(raised([&] { plain->setDescription(u"d"); }), "21020: Internal error: fform");
  plain->setFreeForm(nsDomain().createFreeForm());
  // The version comes from the attached free form, and a description without a value prints as
  // empty.
  EXPECT_EQ(plain->toString(), u"NamespaceStanza{ Version(320) Description() }");
}

}  // namespace
