// The default comparison parameters as comparisons without parameters see
// them, and the unchecked date setter.
#include <gtest/gtest.h>

#include "zemdata/compare_params.h"
#include "zemdata/date_time.h"
#include "zemdata/string_value.h"
#include "zemdata/time_zone.h"

namespace {

// Both calls must return the same object, so the addresses are compared and not just the contents.
TEST(ZemDcCompareParams, OneDefaultThatStripsNothing) {
  const ZemDcCompareParams& first = ZemDcCompareParams::getDefault();
  EXPECT_EQ(&first, &ZemDcCompareParams::getDefault());
  EXPECT_EQ(static_cast<int>(first.getJustify()), 3);
  EXPECT_EQ(first.getPad(), 0);
  EXPECT_EQ(first.getDefaultTimeZone().get(), ZemDcTimeZone::getUTC().get());

  ZemDcRef<ZemDcString> padded = zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString("ab  "));
  ZemDcObjectRef plain = zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString("ab"));
  // Null parameters stand for the default, under which the two trailing blanks count and "ab  "
  // differs from "ab".
  EXPECT_EQ(padded->equal(plain, nullptr), ZemDcComparable::EQ_NOT_EQUAL);
  const ZemDcCompareParams trailing(VobUniString::LEFT, u' ');
  // With LEFT and a blank as the pad character the trailing blanks no longer matter.
  EXPECT_EQ(padded->equal(plain, &trailing), ZemDcComparable::EQ_EQUAL);
}

// February 30, month 13 and day 0 are all stored as given, so code that needs a real date has to
// check the components itself.
TEST(ZemDcGComponents, SetDateStoresWithoutChecks) {
  ZemDcGComponents components;
  components.setDate(2004, 2, 30);
  EXPECT_EQ(components.year, 2004);
  EXPECT_EQ(components.month, 2u);
  EXPECT_EQ(components.day, 30u);
  components.setDate(-5, 13, 0);
  EXPECT_EQ(components.year, -5);
  EXPECT_EQ(components.month, 13u);
  EXPECT_EQ(components.day, 0u);
}

}  // namespace
