#include "yixshr/kstring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every way to an empty string gives the null-text form.
TEST(KString, EmptyInputsGiveTheNullForm) {
  KString fromEmpty("");
  KString fromNull(static_cast<const char*>(nullptr));
  KString counted("abc", 0);
  KString assigned("x");
  assigned = "";
  KString copied(fromEmpty);
  for (const KString* s : {&fromEmpty, &fromNull, &counted, &assigned, &copied}) {
    EXPECT_STREQ(static_cast<const char*>(*s), "");
    EXPECT_EQ(s->GetLength(), 0);
    EXPECT_TRUE(s->IsEmpty());
    EXPECT_TRUE(*s == static_cast<const char*>(""));
    EXPECT_TRUE(*s == static_cast<const char*>(nullptr));
    // Case-blind comparison: null text equals only a null pointer.
    EXPECT_FALSE(*s == const_cast<char*>(""));
    EXPECT_TRUE(*s == static_cast<char*>(nullptr));
  }
}

TEST(KString, CountedAndFillConstructors) {
  KString abc("abcdef", 3);
  EXPECT_STREQ(abc, "abc");
  EXPECT_EQ(abc.GetLength(), 3);
  KString padded("ab", 4);
  EXPECT_EQ(padded.GetLength(), 4);
  EXPECT_STREQ(padded, "ab");
  KString fill('x', 3);
  EXPECT_STREQ(fill, "xxx");
  KString none('x', 0);
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none.GetLength(), 0);
  // The fill form keeps a text: it is unequal to null under the case-blind
  // comparison and equal to "".
  EXPECT_TRUE(none == const_cast<char*>(""));
  EXPECT_FALSE(none == static_cast<char*>(nullptr));
}

TEST(KString, ComparisonsAndCharacterAccess) {
  KString upper("ABC");
  EXPECT_TRUE(upper == const_cast<char*>("abc"));
  EXPECT_FALSE(upper == static_cast<const char*>("abc"));
  EXPECT_TRUE(upper != static_cast<const char*>("abc"));
  EXPECT_FALSE(upper == static_cast<const char*>(nullptr));
  EXPECT_EQ(upper.GetAt(0), 'A');
  EXPECT_EQ(upper.GetAt(-1), '\0');
  EXPECT_EQ(upper.GetAt(3), '\0');
  EXPECT_EQ(KString().GetAt(0), '\0');
}

TEST(KString, AssignmentAppendAndConcatenation) {
  KString s("abc");
  s = "xyz";  // same length: the block is reused
  EXPECT_STREQ(s, "xyz");
  const KString& itself = s;
  s = itself;
  EXPECT_STREQ(s, "xyz");
  s += "12";
  s += "";
  EXPECT_STREQ(s, "xyz12");
  EXPECT_EQ(s.GetLength(), 5);
  KString other("q");
  other = s;
  EXPECT_STREQ(other, "xyz12");
  other = KString();
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_STREQ(KString("a") + KString("b"), "ab");
  EXPECT_STREQ(KString("a") + "b", "ab");
  EXPECT_STREQ("a" + KString("b"), "ab");
  EXPECT_TRUE((KString() + KString()).IsEmpty());
}

TEST(KString, PrintfCutsAtItsBuffer) {
  KString s;
  s.Printf("%s-%d", "n", 7);
  EXPECT_STREQ(s, "n-7");
  const std::string name(5000, 'c');
  s.Printf("Connector %s", name.c_str());
  EXPECT_EQ(s.GetLength(), 1027);
  EXPECT_EQ(std::string(s), ("Connector " + name).substr(0, 1027));
  s.Printf("%s", "");
  EXPECT_TRUE(s.IsEmpty());
}

TEST(KStringArray, AppendRemoveAndOutOfRange) {
  KStringArray array;
  array.Append("one");
  array.Append("two");
  EXPECT_EQ(array.GetSize(), 2);
  EXPECT_TRUE(array.GetAt(5).IsEmpty());
  EXPECT_TRUE(array.GetAt(-1).IsEmpty());
  array.RemoveAt(2);
  array.RemoveAt(-1);
  EXPECT_EQ(array.GetSize(), 2);
  array.RemoveAt(0);
  EXPECT_EQ(array.GetSize(), 1);
  EXPECT_STREQ(array.GetAt(0), "two");
  array.RemoveAt(0);
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_TRUE(array.GetAt(0).IsEmpty());
  array.Append("three");
  array.RemoveAll();
  EXPECT_EQ(array.GetSize(), 0);
}

}  // namespace
