// Writing groups: delimiters by position and order, arrays up to their
// last value, required items, and the lengths checked before anything is
// written.
#include <gtest/gtest.h>

#include <vector>

#include "groups/tests/group_fixture.h"

namespace {

using namespace zemtest;
using Scope = VobGroupDefScope;

// a and c are set, b is not. An ordered group keeps the place of b, because a reader finds items
// by counting delimiters: BETWEEN gives "A,,C". An unordered group leaves out b together with its
// delimiter and gives "A,C".
TEST(GroupFormatTest, TheSixLayoutsOfAnAbsentOptionalItem) {
  struct Case {
    Scope::DelimiterPosition position;
    Scope::Order order;
    const char* expected;
  } cases[] = {
      {Scope::BEFORE, Scope::ORDERED, ",A,,C"}, {Scope::BEFORE, Scope::UNORDERED, ",A,C"},
      {Scope::BETWEEN, Scope::ORDERED, "A,,C"}, {Scope::BETWEEN, Scope::UNORDERED, "A,C"},
      {Scope::AFTER, Scope::ORDERED, "A,,C,"},  {Scope::AFTER, Scope::UNORDERED, "A,C,"},
  };
  for (const Case& c : cases) {
    GroupDefs defs;
    auto& group = defs.delimited(u":fmt:G", c.position, c.order);
    GroupDefs::add(group, defs.text(u":fmt:a"), u"a");
    GroupDefs::add(group, defs.text(u":fmt:b"), u"b", VobRange(0, 1));
    GroupDefs::add(group, defs.text(u":fmt:c"), u"c");
    const auto tree = newTree(Defs::handle(group));
    // Child 1, the optional b, is left alone on purpose.
    setText(child(tree, 0), u"A");
    setText(child(tree, 2), u"C");
    EXPECT_EQ(format(tree), c.expected) << c.expected;
  }
}

TEST(GroupFormatTest, ArraysWriteUpToTheirLastValueAndNeverBelowTheirMinimum) {
  GroupDefs defs;
  auto& group = defs.delimited(u":fmt:G", Scope::BETWEEN);
  group.setTag(literal(u"["));
  group.setSuffix(literal(u"]"));
  auto& element = defs.text(u":fmt:e");
  // The default fills elements that must be written but were never set; without it they would be
  // refused as required.
  element.setDefaultValue(VobTypeHolder<std::u16string>(u"d"));
  GroupDefs::add(group, element, u"e", VobRange(2, 5));
  const auto tree = newTree(Defs::handle(group));
  const auto array = arrayOf(child(tree, 0));
  setText(array->getRawAt(0), u"x");
  // One value is set, but the minimum is 2, so the second element is written from the default.
  EXPECT_EQ(format(tree), "[x,d]");
  // Setting element 2 moves the last value to index 2 and the length to 3. Element 1 is still
  // unset and is now a gap, again filled with "d".
  setText(array->getRawAt(2), u"z");
  EXPECT_EQ(format(tree), "[x,d,z]");
}

TEST(GroupFormatTest, AnEmptyArrayWritesNothingBetweenTagAndSuffix) {
  GroupDefs defs;
  auto& group = defs.delimited(u":fmt:G", Scope::BETWEEN);
  group.setTag(literal(u"["));
  group.setSuffix(literal(u"]"));
  // With a minimum of 0 nothing has to be written, so neither an element nor a delimiter appears.
  // The tag and suffix belong to the group and are still there.
  GroupDefs::add(group, defs.text(u":fmt:e"), u"e", VobRange(0, 5));
  EXPECT_EQ(format(newTree(Defs::handle(group))), "[]");
}

TEST(GroupFormatTest, RequiredItemsWithoutValuesAreRefused) {
  GroupDefs defs;
  auto& group = defs.delimited(u":fmt:G", Scope::BETWEEN);
  // Neither item has a default, so nothing can stand in for a missing value.
  GroupDefs::add(group, defs.text(u":fmt:a"), u"a");
  GroupDefs::add(group, defs.text(u":fmt:e"), u"e", VobRange(2, 5));
  const auto tree = newTree(Defs::handle(group));
  uint32_t code = 0;
  std::string text = errorOf([&] { format(tree); }, &code);
  EXPECT_EQ(code, 20006u);
  EXPECT_EQ(firstLine(text), "Required item 'a' is not set.") << text;
  // Items are checked in order: a is reported while it is missing, and only once it is set does
  // the failure of e show.
  setText(child(tree, 0), u"A");
  text = errorOf([&] { format(tree); });
  EXPECT_EQ(firstLine(text), "Item 'e' has 0 of the 2 occurrences it needs.") << text;
}

// An array shorter than its minimum says how many occurrences it has and
// needs; an element without a value before the last that has one is a
// required item not set.
TEST(GroupFormatTest, AShortArrayNamesTheOccurrencesItHasAndNeeds) {
  // The indexes in set are the elements given a value. In the last row, {0, 2}, the last value is
  // at index 2, so the length is 3 and the minimum is met; what fails is the gap at index 1. The
  // rows above it simply end too early.
  struct Case {
    VobRange range;
    std::vector<uint32_t> set;
    const char* message;
  } cases[] = {
      {VobRange(3, 3), {0, 1}, "Item 'e' has 2 of the 3 occurrences it needs."},
      {VobRange(3, 3), {}, "Item 'e' has 0 of the 3 occurrences it needs."},
      {VobRange(2, 5), {0}, "Item 'e' has 1 of the 2 occurrences it needs."},
      {VobRange(3, 3), {0, 2}, "Required item 'e' is not set."},
  };
  for (const Case& c : cases) {
    GroupDefs defs;
    auto& group = defs.delimited(u":fmt:G", Scope::BETWEEN);
    GroupDefs::add(group, defs.text(u":fmt:e"), u"e", c.range);
    const auto tree = newTree(Defs::handle(group));
    for (uint32_t i : c.set) setText(arrayOf(child(tree, 0))->getRawAt(i), u"v");
    uint32_t code = 0;
    const std::string text = errorOf([&] { format(tree); }, &code);
    EXPECT_EQ(code, 20006u);
    EXPECT_EQ(firstLine(text), c.message) << text;
  }
}

TEST(GroupFormatTest, AShortTableOfGroupsNamesTheRowsItHasAndNeeds) {
  GroupDefs defs;
  auto& row = defs.delimited(u":fmt:R", Scope::BETWEEN, Scope::ORDERED, u";");
  // The value is required and has no default, so an untouched row cannot be written.
  GroupDefs::add(row, defs.text(u":fmt:v"), u"v");
  auto& table = defs.delimited(u":fmt:T", Scope::BETWEEN);
  GroupDefs::add(table, row, u"row", VobRange(3, 3));
  const auto tree = newTree(Defs::handle(table));
  // Each element of the array is a group, so the text goes into child 0 of the row and not into
  // the row itself.
  const auto rows = arrayOf(child(tree, 0));
  setText(child(rows->getRawAt(0), 0), u"a");
  setText(child(rows->getRawAt(1), 0), u"b");
  const std::string text = errorOf([&] { format(tree); });
  // The missing row's own failure follows as the cause.
  EXPECT_EQ(firstLine(text),
            "Item 'row' has 2 of the 3 occurrences it needs. "
            "Required item 'v' is not set.")
      << text;
  setText(child(rows->getRawAt(2), 0), u"c");
  // The row's own delimiter ";" does not show, because a row has just one item and BETWEEN needs
  // two.
  EXPECT_EQ(format(tree), "a,b,c");
}

TEST(GroupFormatTest, AShortTableOfGroupsWithDefaultsIsWrittenFromThem) {
  GroupDefs defs;
  auto& row = defs.delimited(u":fmt:R", Scope::BETWEEN, Scope::ORDERED, u";");
  auto& value = defs.text(u":fmt:v");
  // This default is the only difference from the table refused above: rows 1 and 2 were never
  // touched, yet each can be written from it, which gives "d" twice after "a".
  value.setDefaultValue(VobTypeHolder<std::u16string>(u"d"));
  GroupDefs::add(row, value, u"v");
  auto& table = defs.delimited(u":fmt:T", Scope::BETWEEN);
  GroupDefs::add(table, row, u"row", VobRange(3, 3));
  const auto tree = newTree(Defs::handle(table));
  setText(child(arrayOf(child(tree, 0))->getRawAt(0), 0), u"a");
  EXPECT_EQ(format(tree), "a,d,d");
}

TEST(GroupFormatTest, TooManyElementsAreRefusedBeforeAnythingIsWritten) {
  GroupDefs defs;
  auto& group = defs.delimited(u":fmt:G", Scope::BETWEEN);
  GroupDefs::add(group, defs.text(u":fmt:e"), u"e", VobRange(0, 5));
  const auto tree = newTree(Defs::handle(group));
  const auto array = arrayOf(child(tree, 0));
  // Six values against a maximum of 5. The length follows the last value, so it is 6, as the
  // message says.
  for (uint32_t i = 0; i < 6; ++i) setText(array->getRawAt(i), u"v");
  // The buffer is the test's own, because it has to be looked at after the failure. It must still
  // be empty, so the length is checked before the first element goes out.
  ZemDataBuffer out;
  const std::string text = errorOf([&] { ZemFormatHandling::format(tree, out, ZemEncoding(), 0); });
  EXPECT_EQ(firstLine(text),
            "Array's length for item 'e' is not within cardinality range. Array length: '6'.")
      << text;
  EXPECT_EQ(out.getDataLen(), 0u);
}

// An absent optional group writes nothing, as it would read back absent.
TEST(GroupFormatTest, AnAbsentOptionalNestedGroupWritesNothing) {
  GroupDefs defs;
  auto& inner = defs.group(u":fmt:I");
  // r is required, but only within a group that is present. While the optional inner group has no
  // value, r is not missed.
  GroupDefs::add(inner, defs.text(u":fmt:r"), u"r");
  // Unordered, so the absent group leaves no delimiter behind either: "A" and not "A,".
  auto& outer = defs.delimited(u":fmt:O", Scope::BETWEEN, Scope::UNORDERED);
  GroupDefs::add(outer, defs.text(u":fmt:a"), u"a");
  GroupDefs::add(outer, inner, u"in", VobRange(0, 1));
  const auto tree = newTree(Defs::handle(outer));
  setText(child(tree, 0), u"A");
  EXPECT_EQ(format(tree), "A");
  // A value in r makes the whole inner group present, and it is written with its delimiter.
  setText(child(child(tree, 1), 0), u"R");
  EXPECT_EQ(format(tree), "A,R");
}

TEST(GroupFormatTest, WhatIsWrittenReadsBackTheSame) {
  GroupDefs defs;
  auto& inner = defs.delimited(u":fmt:I", Scope::BETWEEN, Scope::ORDERED, u";");
  // k needs at least one character, so the empty rest after the last "," cannot pass for a fourth
  // pair, which the range 1 to 4 would allow.
  GroupDefs::add(inner, defs.text(u":fmt:k", VobRange(1, 10)), u"k");
  GroupDefs::add(inner, defs.text(u":fmt:v"), u"v", VobRange(0, 1));
  auto& outer = defs.delimited(u":fmt:O", Scope::AFTER);
  GroupDefs::add(outer, defs.text(u":fmt:h", VobRange(3)), u"h");
  GroupDefs::add(outer, inner, u"pair", VobRange(1, 4));
  // "HDR" fills h, then come three pairs, each closed by the outer ",". In "b;" the optional v is
  // absent, but its ";" stays because the inner group is ordered, so the record comes back the
  // same character for character.
  const char* record = "HDR,a;1,b;,c;3,";
  const auto tree = parse(Defs::handle(outer), record);
  EXPECT_EQ(arrayOf(child(tree, 1))->getLen(), 3u);
  EXPECT_EQ(format(tree), record);
}

}  // namespace
