/*
 * Runs normalizeDn over a table of inputs and their expected normal forms, which cover blanks,
 * separators, escapes and quoted values. Each result passes through takeTaggedText, which makes it
 * comparable with a plain literal. The null DN and the upper-case variant are checked after the
 * table.
 */
#include <gtest/gtest.h>

#include <utility>

#include "dn/dn_util.h"
#include "tagged_text.h"
#include "tevcpp/dn.h"
#include "values/tagged_memory.h"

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
  // Null stays null, whereas the empty text in the table gives an empty text.
  EXPECT_EQ(normalizeDn(nullptr), nullptr);
  EXPECT_EQ(takeTaggedText(normalizeDnUpper(" cn = b, o = x")), "CN=B,O=X");
}

}  // namespace
