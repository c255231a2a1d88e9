// Counted items: the count read from the cardinality item, its range and
// bad values, the occurrences an array writes, and the count set before a
// group is written.
#include <gtest/gtest.h>

#include "groups/tests/group_fixture.h"
#include "zemfmt/validator.h"

namespace {

using namespace zemtest;
using Scope = VobGroupDefScope;

// n (a binary number of the type, cardinality nRange) counts x (strings,
// cardinality xRange); y is a plain string after them.
struct Counted {
  // The order of the members matters: group is a reference bound in the constructor to a
  // definition made by defs, so defs has to be built first.
  GroupDefs defs;
  VobGroupDefImpl& group;
  ZemDcRef<ZemDcRawField> tree;
  ZemValidator actor{VobFastHeapRef()};

  Counted(VobNumberDefScope::BinaryPresentation type, VobRange xRange,
          VobRange nRange = VobRange(1))
      : group(defs.group(u":fmt:C")) {
    // The counter goes in first and the counted item second; x() and n() rely on these indexes, 1
    // and 0.
    GroupDefs::add(group, defs.binaryNumber(u":fmt:n", type), u"n", nRange);
    GroupDefs::addCounted(group, defs.text(u":fmt:x", VobRange(1)), u"x", xRange, u"n");
    // The tree is made from the definition, so it comes after both items are added.
    tree = newTree(Defs::handle(group));
  }
  ZemDcRawGroup& container() { return *groupOf(tree); }
  const VobGroupItem& x() { return groupOf(tree)->getGroupDef().itemAt(1); }
  ZemDcRef<ZemDcRawPrimitive> n() { return zemAsPrimitive(child(tree, 0)); }
  // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
  // failed but runs on.
  void setCount(int32_t value) {
    VobRc rc;
    n()->setInt(rc, value);
    ASSERT_TRUE(rc.isOk()) << (rc.getMsg() ? rc.getMsg() : "");
  }
};

TEST(CardinalityTest, TheCountIsTheCardinalityItemsValue) {
  Counted c(VobNumberDefScope::INT32, VobRange(0, 5));
  // An unset counter is no error here: it counts 0, which the range 0 to 5 allows.
  EXPECT_EQ(getCardinalityRef(c.actor, c.container(), c.x()), 0) << "no value counts 0";
  c.setCount(3);
  EXPECT_EQ(getCardinalityRef(c.actor, c.container(), c.x()), 3);
}

TEST(CardinalityTest, CountsOutsideTheRangeAreBadDataNamingTheValue) {
  // One value above the maximum, one below zero, and a counter left unset. The last reads as 0 and
  // fails only because its range starts at 1, so the message names '0' although nothing was
  // stored.
  struct Case {
    VobRange range;
    int32_t count;
    bool set;
    const char* value;
  } cases[] = {
      {VobRange(0, 5), 6, true, "6"},
      {VobRange(0, 5), -1, true, "-1"},
      {VobRange(1, 5), 0, false, "0"},
  };
  for (const Case& k : cases) {
    Counted c(VobNumberDefScope::INT32, k.range);
    if (k.set) c.setCount(k.count);
    uint32_t code = 0;
    const std::string text =
        errorOf([&] { getCardinalityRef(c.actor, c.container(), c.x()); }, &code);
    EXPECT_EQ(code, 20005u) << k.value;
    EXPECT_EQ(
        firstLine(text),
        std::string("Cardinality item value is not within item's cardinality range. Value: '") +
            k.value + "'.")
        << text;
    // With light errors switched on for the actor, the same bad count is raised as a
    // ZemRawLightError instead of a full error with text.
    ZemLightErrorScope light(c.actor, true);
    EXPECT_THROW(getCardinalityRef(c.actor, c.container(), c.x()), ZemRawLightError);
  }
}

// 4000000000 fits an unsigned 32-bit counter, whose largest value is 4294967295, but not a signed
// 32-bit count, which ends at 2147483647. It is refused even though the item's range has no upper
// bound.
TEST(CardinalityTest, ACountBeyondThirtyTwoBitsIsOutOfRange) {
  Counted c(VobNumberDefScope::UINT32, VobRange(0, VobRange::kUnbounded));
  VobRc rc;
  // Set as a string because setCount takes an int32_t, which cannot hold this value.
  c.n()->setString(rc, VobUniString(u"4000000000"), 0);
  ASSERT_TRUE(rc.isOk());
  const std::string text = errorOf([&] { getCardinalityRef(c.actor, c.container(), c.x()); });
  EXPECT_EQ(firstLine(text),
            "Cardinality item value is not within item's cardinality range. Value: '4000000000'.");
}

TEST(CardinalityTest, ArraysWriteUpToTheirLastActualValue) {
  Counted c(VobNumberDefScope::INT32, VobRange(1, 5));
  const auto array = arrayOf(child(c.tree, 1));
  EXPECT_EQ(getArrayOutLength(*array), 1) << "no value: the minimum";
  for (uint32_t i = 0; i < 3; ++i) setText(array->getRawAt(i), u"v");
  // Reaching for element 4 gives it no value, so it must not count. The last element with a value
  // is at index 2, which makes the length 3 and not 5.
  array->getRawAt(4);
  EXPECT_EQ(getArrayOutLength(*array), 3);
  // With a minimum of 0 an array without values has length 0, where the range 1 to 5 above gave 1.
  Counted open(VobNumberDefScope::INT32, VobRange(0, 5));
  EXPECT_EQ(getArrayOutLength(*arrayOf(child(open.tree, 1))), 0);
}

// The two cases differ only in the counter's own cardinality. With 0 to 1 and an empty array the
// counter is left without a value; with exactly 1 it must be written, so it gets an explicit 0.
TEST(CardinalityTest, AnOptionalCounterOfNothingStaysUnsetARequiredOneIsZero) {
  Counted optional(VobNumberDefScope::INT32, VobRange(0, 5), VobRange(0, 1));
  setCardinalityRefVal(optional.actor, optional.container(), child(optional.tree, 1));
  EXPECT_FALSE(optional.n()->hasActualValue());
  Counted required(VobNumberDefScope::INT32, VobRange(0, 5));
  setCardinalityRefVal(required.actor, required.container(), child(required.tree, 1));
  ASSERT_TRUE(required.n()->hasActualValue());
  VobRc rc;
  EXPECT_EQ(required.n()->getInt(rc), 0);
}

// An INT8 counter ends at 127, so 200 values cannot be counted in it. x has no upper bound, which
// keeps the array's own range check from failing first and leaves the counter as the cause.
TEST(CardinalityTest, ACountTheCounterCannotHoldFailsTheFormatNamingTheItem) {
  Counted c(VobNumberDefScope::INT8, VobRange(0, VobRange::kUnbounded));
  const auto array = arrayOf(child(c.tree, 1));
  for (uint32_t i = 0; i < 200; ++i) setText(array->getRawAt(i), u"v");
  uint32_t code = 0;
  const std::string text = errorOf([&] { format(c.tree); }, &code);
  EXPECT_EQ(code, 20006u);
  EXPECT_EQ(firstLine(text).rfind("Failed to set cardinality item value for item 'x'.", 0), 0u)
      << text;
  EXPECT_NE(text.find("does not fit"), std::string::npos) << text;
}

TEST(CardinalityTest, TheFormatSetsTheCountBeforeTheCounterIsWritten) {
  Counted c(VobNumberDefScope::INT32, VobRange(0, 5));
  const auto array = arrayOf(child(c.tree, 1));
  for (uint32_t i = 0; i < 3; ++i) setText(array->getRawAt(i), u"v");
  // The counter is a number: written once numbers are, read back here.
  try {
    format(c.tree);
  } catch (const VobErrorFull&) {
  }
  VobRc rc;
  EXPECT_EQ(c.n()->getInt(rc), 3);
}

TEST(CardinalityTest, UnorderedHandlersKnowWhenTheyAreFull) {
  Counted c(VobNumberDefScope::INT32, VobRange(0, VobRange::kUnbounded));
  std::list<ZemItemHandler> handlers = createItemHandlers(c.container());
  ASSERT_EQ(handlers.size(), 2u);
  // Handlers come in the order of the items, so the last one belongs to x.
  ZemItemHandler& counted = handlers.back();
  // A bound of -1 means the count is not known yet, and a handler in that state is not full.
  EXPECT_EQ(counted.bound(), -1);
  EXPECT_FALSE(counted.isFull());
  c.setCount(2);
  EXPECT_TRUE(counted.setBound(c.actor, c.container()));
  EXPECT_EQ(counted.bound(), 2);
  counted.accept();
  counted.accept();
  // Full once the items accepted reach the bound, here two of 2.
  EXPECT_TRUE(counted.isFull());
  // A count that cannot be used makes setBound return false and leaves the earlier bound of 2 in
  // place.
  c.setCount(-3);
  EXPECT_FALSE(counted.setBound(c.actor, c.container()));
  EXPECT_EQ(counted.bound(), 2);
}

}  // namespace
