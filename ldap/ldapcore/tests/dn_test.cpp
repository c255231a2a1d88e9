// Reading DNs by RFC 4514: parents, values, escapes and the one normal form
// of both stores.
#include "ldapcore/dn.h"

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace {

TEST(DnParts, ParentsAreFoundByRfc4514) {
  const std::pair<const char*, const char*> cases[] = {
      {"cn=Smith\\, John,ou=people,dc=test", "ou=people,dc=test"},
      {"cn=\"a,b\",o=x", "o=x"},
      {"cn= \"a;b\" ;o=x", "o=x"},
      {"cn=a\"b,o=x\"", "o=x\""},
      {"cn=a\\\\,o=x", "o=x"},
      {"cn=a\\2Cb,o=x", "o=x"},
      {"cn=a+sn=b;o=x", "o=x"},
      {"o=x", ""},
      {"", ""},
  };
  for (const auto& [dn, parent] : cases) EXPECT_EQ(ldapcore::parentOf(dn), parent) << dn;
}

TEST(DnParts, ValuesAndKeys) {
  EXPECT_EQ(ldapcore::unescapeValue("\\ lead"), " lead");
  EXPECT_EQ(ldapcore::unescapeValue(" trail\\  "), "trail ");
  EXPECT_EQ(ldapcore::unescapeValue("\"quoted , x\""), "quoted , x");
  EXPECT_EQ(ldapcore::unescapeValue("a\\2Cb\\\\c\\"), "a,b\\c\\");
  const std::pair<const char*, const char*> same[] = {
      {"CN=Smith\\, John , OU=People", "cn=smith\\2c john,ou=people"},
      {"cn=a+sn=b,o=x", "sn=B + cn=A;o=x"},
      {"cn=a\\41", "cn=aa"},
      {"cn=\"a,b\"", "cn=a\\,b"},
      // Blanks count as a directory server counts them.
      {"cn=\\ lead", "cn=lead"},
      {"cn=trail\\ ", "cn=trail"},
      {"cn=Smith\\,  John", "cn=smith\\, john"},
  };
  for (const auto& [first, second] : same)
    EXPECT_EQ(ldapcore::dnKey(first), ldapcore::dnKey(second)) << first << " / " << second;
  const std::pair<const char*, const char*> different[] = {
      {"cn=back\\\\slash", "cn=backslash"},
      {"cn=a\\,b", "cn=a,b=x"},
      {"cn=a\\,b", "cn=ab"},
      {"cn=a b", "cn=ab"},
  };
  for (const auto& [first, second] : different)
    EXPECT_NE(ldapcore::dnKey(first), ldapcore::dnKey(second)) << first << " / " << second;
}

TEST(DnParts, KeysHoldNoControlBytes) {
  std::string dn = "cn=a";
  dn += '\x01';
  dn += "b";
  dn += '\n';
  dn += "c";
  dn += '\x7f';
  dn += ",o=x";
  const std::string key = ldapcore::dnKey(dn);
  for (const char c : key) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << key;
  EXPECT_EQ(key, "cn=a\\01b\\0ac\\7f,o=x");
  EXPECT_EQ(ldapcore::dnKey("cn=a\\01b\\0Ac\\7F,o=x"), key);
}

TEST(DnParts, ValuesAreEscapedForADn) {
  EXPECT_EQ(ldapcore::escapeDnValue(" #a,b+c\"d\\e<f>g;h=i "),
            "\\ #a\\,b\\+c\\\"d\\\\e\\<f\\>g\\;h\\=i\\ ");
  EXPECT_EQ(ldapcore::escapeDnValue("#x"), "\\#x");
  EXPECT_EQ(ldapcore::escapeDnValue(std::string("a\nb", 3)), "a\\0ab");
  for (const char* value : {"plain", " edge ", "a,b", "#lead", "x\\y"}) {
    const std::string dn = "cn=" + ldapcore::escapeDnValue(value) + ",o=x";
    std::string_view type, written;
    const std::string_view whole(dn);
    ASSERT_TRUE(ldapcore::splitAva(whole.substr(0, ldapcore::firstRdnEnd(whole)), type, written));
    EXPECT_EQ(ldapcore::unescapeValue(written), value) << dn;
  }
}

}  // namespace
