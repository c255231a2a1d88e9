// Counted items read from records: the count read first decides the
// occurrences; bad counts name the counted item.
#include <gtest/gtest.h>

#include "groups/tests/group_fixture.h"

namespace {

using namespace zemtest;
using Scope = VobGroupDefScope;

// n (a text integer of the width) counts x (two-character strings, x's
// cardinality); y is one character after them.
struct CountedRecord {
  // Declared before group, which is a reference to a definition made through defs.
  GroupDefs defs;
  VobGroupDefImpl& group;
  // The default width of one character limits the count to a single digit; a test that needs a
  // sign or more digits passes a wider nWidth.
  CountedRecord(VobRange xRange, VobRange nWidth = VobRange(1)) : group(defs.group(u":fmt:R")) {
    // The group is ordered, so n has to stand before x for its value to be known when x is read.
    GroupDefs::add(group, defs.textNumber(u":fmt:n", nWidth), u"n");
    GroupDefs::addCounted(group, defs.text(u":fmt:x", VobRange(2)), u"x", xRange, u"n");
    GroupDefs::add(group, defs.text(u":fmt:y", VobRange(1)), u"y");
  }
  const VobDataDef& def() { return Defs::handle(group); }
};

TEST(CountedParseTest, TheCountReadFirstDecidesTheOccurrences) {
  CountedRecord r(VobRange(0, 5));
  ASSERT_EQ(ZemFormatHandling::validate(r.def()), nullptr);
  // n takes "2", so x reads exactly two elements of two characters, "aa" and "bb", and "z" is left
  // for y. No delimiter separates them; only the count tells where x ends.
  auto tree = parse(r.def(), "2aabbz");
  auto x = arrayOf(child(tree, 1));
  ASSERT_EQ(x->getLen(), 2u);
  EXPECT_EQ(textOf(x->getRawAt(0)), u"aa");
  EXPECT_EQ(textOf(x->getRawAt(1)), u"bb");
  EXPECT_EQ(textOf(child(tree, 2)), u"z");
  EXPECT_EQ(format(tree), "2aabbz");
  // A count of 0 reads no element at all, and y starts right after the digit.
  tree = parse(r.def(), "0z");
  EXPECT_EQ(arrayOf(child(tree, 1))->getLen(), 0u);
  EXPECT_EQ(textOf(child(tree, 2)), u"z");
}

TEST(CountedParseTest, BadCountsNameTheCountedItem) {
  // The rows are a count above the maximum, a negative one, which needs a width of 2 for its sign,
  // and a 0 below a minimum of 1. The last count has nine digits and still fits 32 bits, so only
  // the three bytes left after it can refuse it.
  struct Case {
    VobRange xRange;
    VobRange nWidth;
    const char* input;
  } cases[] = {
      {VobRange(0, 5), VobRange(1), "6aabbccddeeffz"},
      {VobRange(0, 5), VobRange(1, 2), "-1aaz"},
      {VobRange(1, 5), VobRange(1), "0z"},
      // More occurrences than bytes left: refused before any is read.
      {VobRange(0, VobRange::kUnbounded), VobRange(1, 9), "999999999aaz"},
  };
  for (const Case& c : cases) {
    CountedRecord r(c.xRange, c.nWidth);
    uint32_t code = 0;
    const std::string text = errorOf([&] { parse(r.def(), c.input); }, &code);
    EXPECT_EQ(code, 20005u) << c.input;
    EXPECT_EQ(firstLine(text).rfind("Cardinality item for item 'x' is invalid.", 0), 0u) << text;
  }
}

TEST(CountedParseTest, ACountBeyondTheOccurrencesThereFailsTheItem) {
  CountedRecord r(VobRange(0, 5));
  uint32_t code = 0;
  // 3 is within the range 0 to 5, so the count itself is accepted. After "aa" and "bb" only "z" is
  // left, one character where the third element needs two.
  const std::string text = errorOf([&] { parse(r.def(), "3aabbz"); }, &code);
  EXPECT_EQ(code, 20005u);
  EXPECT_NE(text, "");
}

// x is added before its counter, so x comes up first while its count is still unknown. The tags
// tell the items apart, and x can be read only once "N:" has given the count.
TEST(CountedParseTest, AnUnorderedCountedItemWaitsForItsCount) {
  GroupDefs defs;
  auto& group = defs.group(u":fmt:U", Scope::IMPLIED, Scope::UNORDERED);
  auto& x = defs.text(u":fmt:x", VobRange(1));
  x.setPrefixType(VobPrimitiveDefScope::TAG);
  x.setTag(literal(u"X:"));
  auto& n = defs.textNumber(u":fmt:n", VobRange(1));
  n.setPrefixType(VobPrimitiveDefScope::TAG);
  n.setTag(literal(u"N:"));
  GroupDefs::addCounted(group, x, u"x", VobRange(1, 5), u"n");
  GroupDefs::add(group, n, u"n");
  ASSERT_EQ(ZemFormatHandling::validate(Defs::handle(group)), nullptr);
  // N gives 2, then "X:a" and "X:b" fill both places. Child 0 is x, because children follow the
  // definition and not the record.
  const auto tree = parse(Defs::handle(group), "N:2X:aX:b");
  const auto array = arrayOf(child(tree, 0));
  ASSERT_EQ(array->getLen(), 2u);
  EXPECT_EQ(textOf(array->getRawAt(1)), u"b");
  // The count read says 1, the record holds 2.
  const std::string text = errorOf([&] { parse(Defs::handle(group), "N:1X:aX:b"); });
  EXPECT_NE(text, "");
}

}  // namespace
