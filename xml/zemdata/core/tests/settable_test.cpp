/*
 * Tests how values are stored into settable targets and how comparable values are ordered. Setting
 * checks for nothing first, then converts the source to a type the target accepts, clones it onto
 * the target's heap and passes it to setValue. The static forms take any handle, so they also have
 * to cope with null and with objects that lack the needed interface.
 */
#include <gtest/gtest.h>

#include "core/tests/fakes.h"
#include "core/tests/test_support.h"
#include "zemdata/bool_value.h"

namespace {

using C = ZemDcComparable;

TEST(ZemDcSettable, NothingCallsSetNothing) {
  ZemDcRef<FakeField> target = field({7}, {7});
  VobRc rc;
  target->set(rc, ZemDcObjectRef(), 0);
  target->set(rc, ZemDcObjectRef(field({})), 0);  // a field without a value
  // A null handle and a field without a value both count as nothing, which makes two calls.
  EXPECT_EQ(target->nothingCalls, 2);
  EXPECT_EQ(rc.getRc(), 0);
}

TEST(ZemDcSettable, ConvertsToCanSetTypes) {
  ZemDcRef<FakeField> target = field({7}, {7});
  VobRc rc;
  target->set(rc, fake(ZEMDC_INT32, "12"), 0);
  EXPECT_EQ(rc.getRc(), 0);
  EXPECT_EQ(textOf(target->value), "12");
  EXPECT_EQ(target->value->getClassId(), ZEMDC_STRING);
  // The caller passed 0, so this bit was added by set on the way to setValue.
  EXPECT_EQ(target->setOptions, 0x40000u);
  target->set(rc, fake(ZEMDC_INT32, "12"), ZemDcOptions::NO_TO_STRING);
  EXPECT_EQ(rc.getRc(), 20202);
  // The conversion's own code 20019 is replaced by 20202, and its message follows the one naming
  // source and target class.
  EXPECT_STREQ(rc.getMsg(), "Cannot set Int32 to Field. Conversion to string is disabled.");
  VobNullRc null;
  target->set(null, fake(ZEMDC_INT32, "12"), ZemDcOptions::NO_TO_STRING);
  EXPECT_EQ(null.getRc(), 20202);
  EXPECT_STREQ(null.getMsg(), "");
}

TEST(ZemDcSettable, ClonesOntoTheTargetHeapUnlessShared) {
  ZemDcRef<FakeField> target = field({7}, {7});
  ZemDcRef<ZemDcString> elsewhere = str("v", VobFastHeap::create(0));
  VobRc rc;
  target->set(rc, elsewhere, 0);
  // The value lives on another heap than the target, so it is copied; SHARE_ON_CLONE below stores
  // the very same object instead.
  expectCloneOnto(target->value, ZemDcObjectRef(elsewhere), target->getFastHeap());
  target->set(rc, elsewhere, ZemDcOptions::SHARE_ON_CLONE);
  EXPECT_EQ(target->value.get(), static_cast<ZemDcObject*>(elsewhere.get()));
}

TEST(ZemDcSettable, StaticFormsNeedASettableTarget) {
  VobRc rc;
  ZemDcSettable::set(rc, str("plain"), str("v"), 0);
  // A String is not settable, which gives a code without a message. A null target, by contrast, is
  // accepted and leaves the code at 0.
  EXPECT_EQ(rc.getRc(), 20305);
  EXPECT_STREQ(rc.getMsg(), "");
  VobRc none;
  ZemDcSettable::setNothing(none, ZemDcObjectRef());
  EXPECT_EQ(none.getRc(), 0);
  ZemDcSettable::setNothing(none, str("plain"));
  EXPECT_EQ(none.getRc(), 20305);
}

TEST(ZemDcComparable, StaticFormsOrderNothingFirst) {
  ZemDcObjectRef null;
  EXPECT_EQ(C::compare(null, null, nullptr), C::CMP_EQUAL);
  EXPECT_EQ(C::compare(null, str("a"), nullptr), C::CMP_LESS);
  EXPECT_EQ(C::compare(str("a"), null, nullptr), C::CMP_GREATER);
  EXPECT_EQ(C::equal(null, str("a"), nullptr), C::EQ_NOT_EQUAL);
  EXPECT_EQ(C::equal(null, null, nullptr), C::EQ_EQUAL);
  // A field without a value counts as nothing, so it equals null.
  EXPECT_EQ(C::compare(field({}), null, nullptr), C::CMP_EQUAL);  // a field without value
  EXPECT_EQ(C::compare(str("a"), str("b"), nullptr), C::CMP_LESS);
}

TEST(ZemDcComparable, DefaultEqualNeedsAComparableOther) {
  ZemDcRef<FakeValue> value = fake(ZEMDC_INT32, "1");
  EXPECT_EQ(value->equal(ZemDcObjectRef(field({})), nullptr), C::EQ_NOT_COMPARABLE);
  // The field is not comparable, so equal answers before compare is reached; the second call runs
  // compare once and translates its result.
  EXPECT_EQ(value->compares, 0);
  EXPECT_EQ(value->equal(fake(ZEMDC_INT32, "1"), nullptr), C::EQ_EQUAL);
  EXPECT_EQ(value->compares, 1);
  EXPECT_EQ(C::invert(C::CMP_LESS), C::CMP_GREATER);
  // Not comparable is neither yes nor no, so negating leaves it unchanged.
  EXPECT_EQ(C::negate(C::EQ_NOT_COMPARABLE), C::EQ_NOT_COMPARABLE);
  EXPECT_EQ(C::toEqualResult(C::CMP_GREATER), C::EQ_NOT_EQUAL);
}

}  // namespace
