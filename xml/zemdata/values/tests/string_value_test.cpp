/*
 * Tests the string value: cutting and joining, comparison with and without pads, and conversion to
 * other types. Tables cover the edge positions, while single checks cover failures, heap placement
 * and operands of another type.
 */
#include <gtest/gtest.h>

#include "core/tests/fakes.h"
#include "core/tests/test_support.h"
#include "zemdata/bool_value.h"
#include "zemdata/compare_params.h"

namespace {

// A start equal to the length already fails, so no part can be taken from an empty string. The
// number in the message is start plus count: 3 + 2 = 5 for "abc".
TEST(ZemDcString, Substr) {
  const struct {
    const char* text;
    uint32_t start, count;
    const char* result;  // null: fails
    const char* message;
  } cases[] = {
      {"", 0, 1, nullptr, "Index in string is out of bounds: 1."},
      {"abc", 3, 2, nullptr, "Index in string is out of bounds: 5."},
      {"abc", 1, 100, "bc", nullptr},
      {"abc", 0, 1, "a", nullptr},
  };
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcRef<ZemDcString> part = str(c.text)->substr(rc, c.start, c.count);
    if (c.result) {
      ASSERT_TRUE(part) << c.text;
      EXPECT_EQ(part->getString().toString(), c.result);
    } else {
      EXPECT_FALSE(part);
      EXPECT_EQ(rc.getRc(), 20312);
      EXPECT_STREQ(rc.getMsg(), c.message);
    }
  }
}

TEST(ZemDcString, SliceAtCat) {
  // Negative bounds count from the end and out-of-range ones are clamped: -2 becomes 4, 100
  // becomes 6 and -100 becomes 0. Bounds that cross give an empty string.
  const struct {
    int32_t from, to;
    const char* result;
  } slices[] = {{-2, 100, "ef"}, {4, 2, ""}, {-100, 2, "ab"}};
  for (const auto& s : slices)
    EXPECT_EQ(str("abcdef")->slice(s.from, s.to)->getString().toString(), s.result);
  VobRc rc;
  EXPECT_FALSE(str("abc")->at(rc, -1));
  EXPECT_STREQ(rc.getMsg(), "Position is above string length.");
  EXPECT_EQ(rc.getRc(), 20312);
  EXPECT_EQ(str("abc")->at(rc, 0)->getString().toString(), "a");
  VobFastHeapRef heap = VobFastHeap::create(0);
  ZemDcRef<ZemDcString> joined = str("ab", heap)->cat(str(""));
  EXPECT_EQ(joined->getString().toString(), "ab");
  // The result lives on the heap of the left operand, whatever heap the right one uses.
  EXPECT_EQ(joined->getFastHeap().get(), heap.get());
  EXPECT_FALSE(str("ab")->cat(ZemDcRef<ZemDcString>()));
}

TEST(ZemDcString, Compare) {
  using C = ZemDcComparable;
  // Without parameters trailing blanks count, so "abc" sorts before "abc  "; upper case sorts
  // before lower case.
  const struct {
    const char* a;
    const char* b;
    C::CompareResult result;
  } cases[] = {{"abc", "abd", C::CMP_LESS},
               {"abd", "abc", C::CMP_GREATER},
               {"ab", "abc", C::CMP_LESS},
               {"ABC", "abc", C::CMP_LESS},
               {"abc", "abc  ", C::CMP_LESS}};
  for (const auto& c : cases) EXPECT_EQ(str(c.a)->compare(str(c.b), nullptr), c.result) << c.a;
  ZemDcCompareParams padded(VobUniString::LEFT, u' ');
  EXPECT_EQ(str("abc")->compare(str("abc  "), &padded), C::CMP_EQUAL);
  ZemDcCompareParams centred(VobUniString::CENTER, u' ');
  EXPECT_EQ(str(" abc ")->equal(str("abc"), &centred), C::EQ_EQUAL);
  EXPECT_EQ(str("")->equal(str(""), nullptr), C::EQ_EQUAL);
  // The fake number has the same text, which shows that neither operand is converted or printed
  // for the comparison.
  EXPECT_EQ(str("5")->compare(fake(ZEMDC_INT32, "5"), nullptr), C::CMP_NOT_COMPARABLE);
  EXPECT_EQ(str("5")->equal(fake(ZEMDC_INT32, "5"), nullptr), C::EQ_NOT_COMPARABLE);
}

TEST(ZemDcString, ConvertsThroughTheParsers) {
  VobRc rc;
  ZemDcRef<ZemDcBool> yes(rc, str("true"));
  // The conversion yields the shared true object, so the addresses match.
  EXPECT_EQ(yes.get(), ZemDcBool::get(true).get());
  ZemDcRef<ZemDcString> self(rc, str("x"));
  EXPECT_TRUE(self);
  EXPECT_EQ(str("abc").toObjectRef()->getObjectOfType(rc, ZEMDC_BOOLEAN, 0, VobFastHeapRef()).get(),
            nullptr);
  // The code comes from the boolean reader, passed back through the string's conversion.
  EXPECT_EQ(rc.getRc(), 20202);
}

}  // namespace
