// Number definitions: presentations, the widths that follow them and the
// questions the record engine asks.
#include <gtest/gtest.h>

#include "vobmf/number_def.h"

namespace {

using N = VobNumberDefScope;
using NumberScope = VobPrimitiveDefScope;

VobTypeHolder<N::BinaryPresentation> binary(N::BinaryPresentation presentation) {
  return VobTypeHolder<N::BinaryPresentation>(presentation);
}

TEST(NumberDefTest, PackedDecimalWidthFollowsTheDigits) {
  VobNumberDefImpl number;
  number.setWidth(VobRange(40));
  number.setBinaryPresentation(binary(N::PACKED_DECIMAL));
  number.setNumberOfDigits(9);
  EXPECT_EQ(number.width().value(), VobRange(5));
  EXPECT_TRUE(number.width().hasDefault());
  number.setNumberOfDigits(0);
  EXPECT_EQ(number.width().value(), VobRange(1));
  number.setNumberOfDigits(7);
  EXPECT_EQ(number.width().value(), VobRange(4));
}

TEST(NumberDefTest, ZonedDecimalWidthCountsASeparateSign) {
  VobNumberDefImpl number;
  number.setTextPresentation(N::ZONED_DECIMAL);
  number.setNumberOfDigits(5);
  number.setSignPosition(4);
  EXPECT_EQ(number.width().value(), VobRange(6));
  number.setSignPosition(2);
  EXPECT_EQ(number.width().value(), VobRange(5));
}

TEST(NumberDefTest, OtherPresentations) {
  VobNumberDefImpl integer;
  integer.setTextPresentation(N::INTEGER);
  integer.setWidth(VobRange(3, 9));
  integer.setNumberOfDigits(4);
  EXPECT_EQ(integer.width().value(), VobRange(3, 9));
  EXPECT_TRUE(integer.width().hasValue());

  const struct {
    N::BinaryPresentation presentation;
    int32_t width;
  } cases[] = {{N::DOUBLE, 8}, {N::INT8, 1}, {N::UINT16, 2}, {N::INT32, 4}, {N::FLOAT, 4}};
  for (const auto& c : cases) {
    VobNumberDefImpl number;
    number.setBinaryPresentation(binary(c.presentation));
    EXPECT_EQ(number.width().value(), VobRange(c.width)) << c.presentation;
    EXPECT_TRUE(number.allowsByteOrder());
  }
}

TEST(NumberDefTest, NewNumberAllowsLittle) {
  VobNumberDefImpl number;
  EXPECT_FALSE(number.allowsWidth());
  EXPECT_FALSE(number.allowsByteOrder());
  EXPECT_FALSE(number.allowsPointLocation());
  EXPECT_FALSE(number.allowsNumberOfDigits());
  EXPECT_FALSE(number.allowsTextPattern());
  EXPECT_TRUE(number.justify().hasDefault());
  EXPECT_EQ(number.justify().value(), NumberScope::RIGHT);
  number.setTextPresentation(N::DECIMAL_IMPLICIT);
  EXPECT_TRUE(number.allowsTextPattern());
  EXPECT_TRUE(number.allowsPointLocation());
  EXPECT_TRUE(number.allowsWidth());
  EXPECT_FALSE(number.allowsNumberOfDigits());
}

TEST(NumberDefTest, CreateNewGivesARightJustifiedNumber) {
  VobCountRef<VobNumberDef> number = VobNumberDef::createNew();
  ASSERT_NE(number.get(), nullptr);
  EXPECT_EQ(number->typeId(), VOB_DEF_NUMBER);
  EXPECT_EQ(number->justify().value(), NumberScope::RIGHT);
  EXPECT_EQ(number->type(), NumberScope::TYPE_NUMBER);
}

}  // namespace
