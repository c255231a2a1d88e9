/*
 * Covers a domain whose names are URIs, which contain characters that otherwise delimit
 * identifiers. Quotes protect a ':' in the text form, and '^' replaces ';' as the separator in
 * directory keys. The tests follow such names through parsing, printing, keys and entry names.
 */
#include <gtest/gtest.h>

#include "tests/core_test_support.h"
#include "vobcore/impl/namespace_domain.h"

namespace {

using core_test::raised;
using core_test::schemaDomain;
using core_test::utf8;

TEST(UriBasedDomain, NameCharacters) {
  const VobDomain& domain = schemaDomain();
  // ':' is accepted inside a name although it is reserved, because quoting handles it. '%' and '#'
  // are refused, so neither percent escapes nor fragments can appear.
  const std::pair<const char16_t*, int> cases[] = {
      // name, position of the first bad character (-1: valid)
      {u"http://x.org/s?a=1&b=2", -1},
      {u"urn:x;y+z,(w)*", -1},
      {u"a b", 1},
      {u"a'b", 1},
      {u"50%", 2},
      {u"a#b", 1},
      {u"a^b", 1},
      {u"a<b", 1},
      {u"a\\b", 1},
      {u"a`b", 1},
      {u"a|b", 1},
  };
  for (const auto& [name, bad] : cases)
    EXPECT_EQ(core_test::badPosition(domain, name), bad) << utf8(name);
  EXPECT_EQ(domain.reservedChars(), u":");
  // ';' may occur in a URI name but '^' may not, so a key still splits at one clear place.
  EXPECT_EQ(domain.ldapKeySeparator(), u'^');
}

TEST(UriBasedDomain, TextFormsRoundTrip) {
  // Quotes are printed where the name contains ':' or is empty; "x.org/s" goes without.
  const std::pair<const char16_t*, const char*> cases[] = {
      // text, the identifier's own text form
      {u":a:'urn:x'", ":a:'urn:x'"},
      {u":a:x.org/s", ":a:x.org/s"},
      {u"a.b:'http://x.org/s.xsd'", "a.b:'http://x.org/s.xsd'"},
      {u"::'u:v'", ":'u:v'"},
      {u"plain", "plain"},
      {u":u:''", ":u:''"},
  };
  for (const auto& [text, printed] : cases) {
    const VobId id = schemaDomain().parseId(text);
    EXPECT_EQ(id.print(), printed);
    EXPECT_EQ(schemaDomain().parseId(id.toString()), id) << printed;
  }
  // An empty name is printed quoted and reads back.
  VobId empty = schemaDomain().newId();
  empty.set(u"", vobParseNamespaceId(u":u"), false);
  EXPECT_EQ(empty.print(), ":u:''");
  EXPECT_EQ(schemaDomain().parseId(empty.toString()), empty);
  // '.' does not split a URI name.
  const VobId dotted = schemaDomain().parseId(u":a:x.org/s");
  EXPECT_EQ(utf8(dotted.name()), "x.org/s");
  EXPECT_EQ(dotted.scope(), vobParseNamespaceId(u":a"));
  EXPECT_EQ(raised([] { schemaDomain().parseId(u":a:x#y"); }),
            "21014: Invalid symbol: '#', found in: 'x#y'");
}

TEST(UriBasedDomain, KeysUseTheCaret) {
  const VobId id = schemaDomain().parseId(u":a:'urn:x'");
  const VobLdapKey key = id.makeLdapKey();
  EXPECT_EQ(utf8(key.first + key.second), "urn:x^:a");
  EXPECT_EQ(schemaDomain().parseLdapKey(u"urn:x^:a"), id);
  // The name comes first and its scope after it, with the domain's connector between them.
  EXPECT_EQ(utf8(id.entryDn()), "cn=urn:x,dc=XmlSchema,dc=Metadata,cn=a,dc=Namespace,");
  const VobId withSpecials = schemaDomain().parseId(u":a:'u:a=1,b'");
  // '=' and ',' are syntax in an entry name, so they are escaped with a backslash; ':' needs none.
  EXPECT_EQ(utf8(withSpecials.entryDn()),
            "cn=u:a\\=1\\,b,dc=XmlSchema,dc=Metadata,cn=a,dc=Namespace,");
}

}  // namespace
