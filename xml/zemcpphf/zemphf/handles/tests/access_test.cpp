#include "zemphf/zem_access.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/typed_message.h"
#include "zemdata/string_value.h"

namespace {

using zemphf_test::text;
using zemphf_test::u8;

using zemphf_test::codeOf;

TEST(AccessTest, NumbersAsText) {
  const zemphf_test::Handle msg = zemphf_test::typedMessage();
  const ZemField i32 = msg.getField(u8("i32"));
  ZemFieldAccess::setNumber(i32, u8("42"));
  EXPECT_EQ(text(ZemFieldAccess::getNumber(i32)), "42");
  EXPECT_EQ(codeOf([&] { ZemFieldAccess::setNumber(i32, u8("42x")); }), 20202u);
  EXPECT_EQ(text(ZemFieldAccess::getNumber(i32)), "42");
  const ZemField str = msg.getField(u8("str"));
  ZemFieldAccess::setNumber(str, u8("42"));
  EXPECT_EQ(text(ZemFieldAccess::getNumber(str)), "42");
  str.set(u8("word"));
  EXPECT_NE(codeOf([&] { ZemFieldAccess::getNumber(str); }), 0u);
}

TEST(AccessTest, DataObjectsAsMessages) {
  const ZemMessage msg = ZemMessageAccess::fromObject(
      zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"value")));
  ZemStr value;
  msg.get(value);
  EXPECT_EQ(text(value), "value");
  EXPECT_EQ(codeOf([&] { msg.getFormatName(); }), 21020u);
}

}  // namespace
