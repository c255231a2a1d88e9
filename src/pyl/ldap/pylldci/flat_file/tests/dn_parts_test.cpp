// Parents and normal forms of DNs by RFC 4514 rules.
#include <gtest/gtest.h>

#include "pylldci/flat_file/pyl_dn_parts.h"
#include "pylldci/entry_model/pyl_dn_escape.h"

namespace {

struct ParentCase {
  const char* dn;
  const char* parent;
};

// The backslashes are doubled for C++. In the fifth row the DN has an escaped backslash, so the
// comma after it does separate, unlike in the second row. A blank after the comma stays in the
// parent, and a DN with one part has an empty parent.
const ParentCase kParents[] = {
    {"cn=a,dc=x", "dc=x"},
    {"cn=a\\,b,dc=x", "dc=x"},
    {"cn=\"a,b\",dc=x", "dc=x"},
    {"cn=a+sn=b,dc=x", "dc=x"},
    {"cn=a\\\\,dc=x", "dc=x"},
    {"cn=a\\2Cb,dc=x", "dc=x"},
    {"cn=a\\\"b,dc=x,o=y", "dc=x,o=y"},
    {"cn=\\ a\\ ,dc=x", "dc=x"},
    {"cn=a , dc=x", " dc=x"},
    {"dc=top", ""},
};

TEST(DnParts, ParentFollowsTheFirstUnescapedComma) {
  for (const ParentCase& c : kParents) EXPECT_EQ(pylParentDn(c.dn), c.parent) << c.dn;
}

TEST(DnParts, NormalFormsOfOneDnAreEqual) {
  // Hex 41 is the letter A, so the fourth form is "cn=Ab" again once case is ignored. Quotes and
  // unescaped blanks around a part do not count.
  const char* same[] = {"cn=Ab,dc=X", "CN=ab, DC=x", "cn = ab ,dc=x", "cn=\\41b,dc=x",
                        "cn=\"Ab\",dc=x"};
  for (const char* dn : same) EXPECT_EQ(pylNormalizeDn(dn), pylNormalizeDn(same[0])) << dn;
}

// An escaped blank at either end belongs to the value, a bare one does not. In the hex pair case,
// 2b is the plus sign and the b after it is a letter of the value.
TEST(DnParts, EscapedBlanksAndSeparatorsStayInTheValue) {
  EXPECT_NE(pylNormalizeDn("cn=a\\ ,dc=x"), pylNormalizeDn("cn=a,dc=x"));
  EXPECT_EQ(pylNormalizeDn("cn=a\\ ,dc=x"), pylNormalizeDn("cn=a\\20,dc=x"));
  EXPECT_NE(pylNormalizeDn("cn=a\\,b,dc=x"), pylNormalizeDn("cn=a,b,dc=x"));
  EXPECT_EQ(pylNormalizeDn("cn=a\\+b,dc=x"), pylNormalizeDn("cn=a\\2bb,dc=x"));
  EXPECT_EQ(pylNormalizeDn(""), "");
  EXPECT_EQ(pylNormalizeDn("cn=a , dc=x"), pylNormalizeDn("cn=a,dc=x"));
  EXPECT_NE(pylNormalizeDn("cn=\\ a,dc=x"), pylNormalizeDn("cn=a,dc=x"));
}

// The star, question mark, backslash and closing parenthesis get a backslash in front. The opening
// parenthesis stays as it is.
TEST(DnParts, FileFilterValuesAreEscapedForTheMatcher) {
  EXPECT_EQ(pylEscapeFileFilterValue("a*b?c\\d)e(f"), "a\\*b\\?c\\\\d\\)e(f");
}

}  // namespace
