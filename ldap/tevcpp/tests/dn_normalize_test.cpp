/*
 * Runs normalizeDn over a table of names and expected forms, then checks that null gives null and
 * that normalizeDnUpper also folds to upper case.
 */
#include <gtest/gtest.h>

#include "tagged_memory.h"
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
      {"cn=a\\Tb", "cn=aTb"},
      {"cn = \"a ; b\" ; o=x", "cn=\"a ; b\";o=x"},
      {"cn=a + sn=b", "cn=a+sn=b"},
      {"\n cn=a,\n o=x", "cn=a,o=x"},
      {"", ""},
  };
  // All rows share this line, so the input is printed to tell which one failed.
  for (const DnCase& c : cases)
    EXPECT_EQ(takeTaggedText(normalizeDn(c.input)), c.normal) << c.input;
  EXPECT_EQ(normalizeDn(nullptr), nullptr);
  EXPECT_EQ(takeTaggedText(normalizeDnUpper(" cn = b, o = x")), "CN=B,O=X");
}

}  // namespace
