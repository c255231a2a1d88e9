#include <gtest/gtest.h>

#include <utility>

#include "dn/dn_util.h"
#include "values/tagged_memory.h"
#include "tagged_text.h"
#include "tevcpp/dn.h"

namespace {

struct DnCase {
  const char* input;
  const char* normal;
};

TEST(NormalizeDn, Cases) {
  const DnCase cases[] = {
      {" cn = John Smith ; o = Acme", "cn=John Smith,o=Acme"},
      {"cn=a,o=x", "cn=a,o=x"},
      {"CN = A , O = X ", "CN=A,O=X"},
      {"cn=a\\,b,o=x", "cn=a\\,b,o=x"},
      {"cn=a\\Tb", "cn=a\\Tb"},
      // Escapes keep their backslashes: the normal form names the same entry.
      {"cn=back\\\\slash,o=x", "cn=back\\\\slash,o=x"},
      {"cn=\\ lead , o=x", "cn=\\ lead,o=x"},
      {"cn=trail\\ ,o=x", "cn=trail\\ ,o=x"},
      {"cn=trail\\  ", "cn=trail\\ "},
      {"cn=\\#hash+sn=\\<a\\>\\=b", "cn=\\#hash+sn=\\<a\\>\\=b"},
      {"cn=a\\2Cb , o=x", "cn=a\\2Cb,o=x"},
      {"cn=Smith\\, John , ou=people", "cn=Smith\\, John,ou=people"},
      {"cn=\\\\,o=x", "cn=\\\\,o=x"},
      {"cn=a\\", "cn=a\\"},
      {"cn = \"a ; b\" ; o=x", "cn=\"a ; b\";o=x"},
      {"cn=a + sn=b", "cn=a+sn=b"},
      {"\n cn=a,\n o=x", "cn=a,o=x"},
      {"", ""},
  };
  for (const DnCase& c : cases)
    EXPECT_EQ(takeTaggedText(normalizeDn(c.input)), c.normal) << c.input;
  EXPECT_EQ(normalizeDn(nullptr), nullptr);
  EXPECT_EQ(takeTaggedText(normalizeDnUpper(" cn = b, o = x")), "CN=B,O=X");
}

}  // namespace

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
  for (const auto& [dn, parent] : cases) EXPECT_EQ(dnparts::parentOf(dn), parent) << dn;
}

TEST(DnParts, ValuesAndKeys) {
  EXPECT_EQ(dnparts::unescapeValue("\\ lead"), " lead");
  EXPECT_EQ(dnparts::unescapeValue(" trail\\  "), "trail ");
  EXPECT_EQ(dnparts::unescapeValue("\"quoted , x\""), "quoted , x");
  EXPECT_EQ(dnparts::unescapeValue("a\\2Cb\\\\c\\"), "a,b\\c\\");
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
    EXPECT_EQ(dnparts::dnKey(first), dnparts::dnKey(second)) << first << " / " << second;
  const std::pair<const char*, const char*> different[] = {
      {"cn=back\\\\slash", "cn=backslash"},
      {"cn=a\\,b", "cn=a,b=x"},
      {"cn=a\\,b", "cn=ab"},
      {"cn=a b", "cn=ab"},
  };
  for (const auto& [first, second] : different)
    EXPECT_NE(dnparts::dnKey(first), dnparts::dnKey(second)) << first << " / " << second;
}

}  // namespace
