#include <gtest/gtest.h>

#include <string>

#include "testing/hf_test.h"

namespace {

using zemhf_test::Closer;
using zemhf_test::fieldOpt;
using zemhf_test::getString;
using zemhf_test::lastCode;
using zemhf_test::lastDetail;
using zemhf_test::parseXml;

TEST(Numbers, SetAndGetEveryWidth) {
  const Closer message(parseXml("<a><n>0</n></a>"));
  ASSERT_NE(message.get(), nullptr);
  const ZEMHANDLE h = message.get();
  int32_t i32 = 0;
  ASSERT_EQ(zemSetLong(h, "n", -42, nullptr, nullptr), 1) << lastDetail();
  ASSERT_EQ(zemGetLong(h, "n", &i32, nullptr, nullptr), 1);
  EXPECT_EQ(i32, -42);
  ASSERT_EQ(zemGetInt32(h, "n", &i32, nullptr, nullptr), 1);
  EXPECT_EQ(i32, -42);
  ASSERT_EQ(zemSetInt32(h, "n", 17, nullptr, nullptr), 1);
  EXPECT_EQ(getString(h, "n"), "17");
  uint32_t u32 = 0;
  ASSERT_EQ(zemSetULong(h, "n", 4000000000u, nullptr, nullptr), 1);
  ASSERT_EQ(zemGetUInt32(h, "n", &u32, nullptr, nullptr), 1);
  EXPECT_EQ(u32, 4000000000u);
  ASSERT_EQ(zemGetULong(h, "n", &u32, nullptr, nullptr), 1);
  EXPECT_EQ(u32, 4000000000u);
  ASSERT_EQ(zemSetUInt32(h, "n", 7u, nullptr, nullptr), 1);
  EXPECT_EQ(getString(h, "n"), "7");
  ZEMINT64 i64 = 0;
  ASSERT_EQ(zemSetInt64(h, "n", -(1LL << 40), nullptr, nullptr), 1);
  ASSERT_EQ(zemGetInt64(h, "n", &i64, nullptr, nullptr), 1);
  EXPECT_EQ(i64, -(1LL << 40));
  ZEMUINT64 u64 = 0;
  ASSERT_EQ(zemSetUInt64(h, "n", 1ULL << 63, nullptr, nullptr), 1);
  ASSERT_EQ(zemGetUInt64(h, "n", &u64, nullptr, nullptr), 1);
  EXPECT_EQ(u64, 1ULL << 63);
  double d = 0;
  ASSERT_EQ(zemSetDouble(h, "n", 2.5, nullptr, nullptr), 1);
  ASSERT_EQ(zemGetDouble(h, "n", &d, nullptr, nullptr), 1);
  EXPECT_EQ(d, 2.5);
  // 2^40 does not fit 32 bits: the conversion error of the data core.
  ASSERT_EQ(zemSetInt64(h, "n", 1LL << 40, nullptr, nullptr), 1);
  i32 = 5;
  EXPECT_EQ(zemGetInt32(h, "n", &i32, nullptr, nullptr), 0);
  EXPECT_EQ(lastCode(), 20202u);
}

TEST(Numbers, NamesThatAddressTheHandlesOwnField) {
  const Closer message(parseXml("<a>12</a>"));
  int32_t value = 0;
  for (const std::string& name : {std::string(), std::string(256, ' ')}) {
    value = 0;
    ASSERT_EQ(zemGetInt32(message.get(), name.c_str(), &value, nullptr, nullptr), 1)
        << lastDetail();
    EXPECT_EQ(value, 12);
  }
  value = 0;
  ASSERT_EQ(zemGetInt32(message.get(), nullptr, &value, nullptr, nullptr), 1);
  EXPECT_EQ(value, 12);
}

TEST(Numbers, ChecksComeInOrder) {
  int reserved = 0;
  EXPECT_EQ(zemSetLong(nullptr, "n", 1, nullptr, &reserved), 0);
  EXPECT_EQ(lastCode(), 20312u);
  EXPECT_EQ(zemGetDouble(nullptr, "n", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Value is NULL.");
  const Closer message(parseXml("<a><n>1</n></a>"));
  const ZEMFLDOPT nil = fieldOpt(3, 0, 0, ZEMFLDOPT_PROPERTY_NIL);
  int32_t value = 0;
  EXPECT_EQ(zemGetLong(message.get(), "n", &value, &nil, nullptr), 0);
  EXPECT_EQ(lastCode(), 20402u);
  EXPECT_EQ(zemGetLong(nullptr, "n", &value, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Field handle is NULL.");
  EXPECT_EQ(zemGetLong(message.get(), "zz/yy", &value, nullptr, nullptr), 0);
  EXPECT_NE(lastCode(), 0u);
}

TEST(Booleans, ValuesAndTheNilProperty) {
  const Closer message(
      parseXml("<a xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'><b/></a>"));
  const ZEMHANDLE h = message.get();
  int32_t value = 9;
  ASSERT_EQ(zemSetBool(h, "b", 5, nullptr, nullptr), 1) << lastDetail();
  ASSERT_EQ(zemGetBool(h, "b", &value, nullptr, nullptr), 1);
  EXPECT_EQ(value, 1);
  ASSERT_EQ(zemSetBool(h, "b", 0, nullptr, nullptr), 1);
  ASSERT_EQ(zemGetBool(h, "b", &value, nullptr, nullptr), 1);
  EXPECT_EQ(value, 0);
  const ZEMFLDOPT nil = fieldOpt(3, 0, 0, ZEMFLDOPT_PROPERTY_NIL);
  EXPECT_EQ(zemSetBool(h, "b", 0, &nil, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Only TRUE can be set to the NIL property");
  ASSERT_EQ(zemGetBool(h, "b", &value, &nil, nullptr), 1);
  EXPECT_EQ(value, 0);
  ASSERT_EQ(zemSetBool(h, "b", 1, &nil, nullptr), 1) << lastDetail();
  ASSERT_EQ(zemGetBool(h, "b", &value, &nil, nullptr), 1);
  EXPECT_EQ(value, 1);
  const ZEMFLDOPT chardata = fieldOpt(3, 0, 0, ZEMFLDOPT_PROPERTY_CHARDATA);
  EXPECT_EQ(zemGetBool(h, "b", &value, &chardata, nullptr), 0);
  EXPECT_EQ(lastCode(), 20402u);
}

}  // namespace
