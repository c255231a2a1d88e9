#include <gtest/gtest.h>

#include "builtins/tests/builtin_test_support.h"
#include "zemdata/array.h"

namespace {

class Conversions : public BuiltinCall {};

TEST_F(Conversions, OneArgumentConvertsTheValue) {
  EXPECT_EQ(zemTestText(call("string", {zemTestInt32(42)})), "42");
  EXPECT_EQ(zemTestText(call("number", {zemTestString(u"12.5")})), "12.5");
  const ZemDcObjectRef dateTime = call("datetime", {zemTestString(u"2004-10-07T03:00:00")});
  ASSERT_TRUE(dateTime) << failure();
  EXPECT_EQ(dateTime->getClassId(), ZEMDC_DATETIME);
  EXPECT_EQ(call("date", {zemTestString(u"2004-10-07")})->getClassId(), ZEMDC_DATE);
  EXPECT_EQ(call("time", {zemTestString(u"10:30:00")})->getClassId(), ZEMDC_TIME);
  EXPECT_EQ(zemTestBytes(call("binary", {zemTestString(u"01ab")})),
            (std::vector<uint8_t>{0x01, 0xab}));
}

TEST_F(Conversions, AFailedConversionGivesNothingWithTheDataCoreError) {
  EXPECT_FALSE(call("number", {zemTestString(u"twelve")}));
  EXPECT_TRUE(rc.isError());
  EXPECT_NE(rc.getRc(), 20002);
}

TEST_F(Conversions, AnArrayConvertsElementByElementKeepingHoles) {
  ZemDcRef<ZemDcObjectArray> source = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  source->setAt(rc, 0, zemTestInt32(1), 0);
  source->setAt(rc, 2, zemTestInt32(3), 0);
  const ZemDcObjectRef result = call("string", {source});
  ASSERT_TRUE(result) << failure();
  ZemDcRef<ZemDcArray> array(rc, result);
  ASSERT_TRUE(array);
  ASSERT_EQ(array->getLen(), 3u);
  const ZemDcObjectRef first = array->getAt(rc, 0, 0);
  EXPECT_EQ(first->getClassId(), ZEMDC_STRING);
  EXPECT_EQ(zemTestText(first), "1");
  EXPECT_FALSE(array->getAt(rc, 1, 0));
  EXPECT_EQ(zemTestText(array->getAt(rc, 2, 0)), "3");
}

TEST_F(Conversions, AnArrayElementThatFailsEndsTheCall) {
  ZemDcRef<ZemDcObjectArray> source = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  source->setAt(rc, 0, zemTestString(u"1"), 0);
  source->setAt(rc, 1, zemTestString(u"x"), 0);
  EXPECT_FALSE(call("number", {source}));
  EXPECT_TRUE(rc.isError());
}

}  // namespace
