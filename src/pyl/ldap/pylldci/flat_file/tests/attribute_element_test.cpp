// Attribute list elements made from flat-file attributes, and how elements
// compare and copy.
#include <gtest/gtest.h>

#include "pylldci/entry_model/pyl_attrib_list.h"
#include "pylldci/flat_file/ff_object.h"
#include "pylldci/flat_file/flat_file_db.h"

namespace {

// The attribute is stored with a null value, and the element answers a single blank for it, so
// value() can still be compared as text. Having a name is not enough to make it known.
TEST(AttributeElement, FromAFlatFileAttribute) {
  FFAttribute stored("description", nullptr);
  pylAttribListEntry element(stored);
  EXPECT_STREQ(element.attribute(), "description");
  EXPECT_STREQ(element.value(), " ");
  EXPECT_FALSE(element.isKnown());
  EXPECT_EQ(element.next(), nullptr);
}

// The left side is an element and the right side a pointer to one. "top" and "Top" differ although
// the names are equal.
TEST(AttributeElement, NamesCompareWithoutCaseValuesExactly) {
  pylAttribListEntry a("ObjectClass", "top");
  pylAttribListEntry b("objectclass", "top");
  pylAttribListEntry c("objectclass", "Top");
  EXPECT_TRUE(a == &b);
  EXPECT_FALSE(b == &c);
  EXPECT_FALSE(pylAttribListEntry().isKnown());
}

// The head of a two-entry list has a neighbour. Copying that link too would leave the copy
// pointing into a list it is not part of.
TEST(AttributeElement, AssignmentLeavesNoNeighbours) {
  pylAttribList list;
  list.store("cn", "a");
  list.store("sn", "b");
  pylAttribListEntry copy;
  copy = *list.head();
  EXPECT_EQ(copy.next(), nullptr);
  EXPECT_EQ(copy.previous(), nullptr);
  EXPECT_STREQ(copy.value(), "a");
}

// Both second texts are the tail of the first, yet the one that follows a blank matches and the
// other does not, so this is no plain substring search.
TEST(AttributeElement, StoreMatcherIsTheWildcardMatcher) {
  EXPECT_TRUE(FlatFileDB::substringwithwildcards("x abc", 0, "abc", 0));
  EXPECT_FALSE(FlatFileDB::substringwithwildcards("abcdef", 0, "def", 0));
}

}  // namespace
