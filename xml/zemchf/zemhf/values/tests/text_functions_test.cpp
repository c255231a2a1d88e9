#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testing/hf_test.h"

namespace {

using zemhf_test::Closer;
using zemhf_test::fieldOpt;
using zemhf_test::getString;
using zemhf_test::lastCode;
using zemhf_test::lastDetail;
using zemhf_test::parseXml;

TEST(Texts, EachReadIsANewCopyKeptByTheHandle) {
  const Closer message(parseXml("<a><t>hello</t><e></e></a>"));
  const char* first = nullptr;
  const char* second = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(zemGetString(message.get(), "t", &first, &length, nullptr, nullptr), 1);
  ASSERT_EQ(zemSetString(message.get(), "t", "bye", -1, nullptr, nullptr), 1);
  ASSERT_EQ(zemGetString(message.get(), "t", &second, nullptr, nullptr, nullptr), 1);
  EXPECT_NE(first, second);
  EXPECT_STREQ(first, "hello");
  EXPECT_EQ(length, 5u);
  EXPECT_STREQ(second, "bye");
  const char* empty = nullptr;
  length = 9;
  ASSERT_EQ(zemGetString(message.get(), "e", &empty, &length, nullptr, nullptr), 1) << lastDetail();
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  EXPECT_EQ(length, 0u);
}

TEST(Texts, FailuresLeaveNullAndZero) {
  const char* value = "before";
  uint32_t length = 7;
  EXPECT_EQ(
      zemGetString(reinterpret_cast<ZEMHANDLE>(&length), "t", &value, &length, nullptr, nullptr),
      0);
  EXPECT_EQ(lastDetail(), "Invalid field handle.");
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(zemGetString(nullptr, "t", nullptr, &length, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Value is NULL.");
}

TEST(Texts, SetterLengths) {
  const Closer message(parseXml("<a><t>x</t></a>"));
  const ZEMHANDLE h = message.get();
  ASSERT_EQ(zemSetString(h, "t", "abc", 2, nullptr, nullptr), 1);
  EXPECT_EQ(getString(h, "t"), "ab");
  ASSERT_EQ(zemSetString(h, "t", nullptr, 0, nullptr, nullptr), 1);
  EXPECT_EQ(getString(h, "t"), "");
  ASSERT_EQ(zemSetString(h, "t", nullptr, -1, nullptr, nullptr), 1);
  EXPECT_EQ(zemSetString(h, "t", nullptr, 3, nullptr, nullptr), 0);
  EXPECT_EQ(lastCode(), 20403u);
  EXPECT_EQ(lastDetail(), "Value is NULL.");
  EXPECT_EQ(zemSetString(h, "t", "abc", -2, nullptr, nullptr), 0);
  EXPECT_EQ(lastCode(), 20312u);
  EXPECT_EQ(lastDetail(), "Invalid string length of -2");
  EXPECT_EQ(zemSetString(h, "t", "abc", -5, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Invalid string length of -5");
  ASSERT_EQ(zemSetUString(h, "t", u"\u00e9t\u00e9", -1, nullptr, nullptr), 1);
  EXPECT_EQ(getString(h, "t"), "\xC3\xA9t\xC3\xA9");
  const ZEMUCHAR* wide = nullptr;
  uint32_t units = 0;
  ASSERT_EQ(zemGetUString(h, "t", &wide, &units, nullptr, nullptr), 1);
  EXPECT_EQ(units, 3u);
  EXPECT_EQ(std::u16string(wide), u"\u00e9t\u00e9");
}

TEST(Texts, NumberFlagAndCharacterData) {
  const Closer message(parseXml("<a><t>x</t><m>one<c/>two</m></a>"));
  const ZEMHANDLE h = message.get();
  const ZEMFLDOPT asNumber = fieldOpt(1, ZEMFLDOPT_AS_NUMBER);
  ASSERT_EQ(zemSetString(h, "t", "007", -1, &asNumber, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(h, "t"), "7");
  EXPECT_EQ(zemSetString(h, "t", "seven", -1, &asNumber, nullptr), 0);
  EXPECT_EQ(lastCode(), 20202u);
  const ZEMFLDOPT flagV3 = fieldOpt(3, ZEMFLDOPT_AS_NUMBER);
  const char* value = nullptr;
  EXPECT_EQ(zemGetString(h, "t", &value, nullptr, &flagV3, nullptr), 0);
  EXPECT_EQ(lastCode(), 20402u);
  const ZEMFLDOPT chardata = fieldOpt(3, 0, 0, ZEMFLDOPT_PROPERTY_CHARDATA);
  const std::string before = getString(h, "m", &chardata);
  EXPECT_NE(before.find("one"), std::string::npos) << before;
  ASSERT_EQ(zemSetString(h, "m", "new", -1, &chardata, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(h, "m", &chardata), "new");
  const void* bytes = nullptr;
  uint32_t length = 0;
  EXPECT_EQ(zemGetBinary(h, "t", &bytes, &length, &chardata, nullptr), 0);
  EXPECT_EQ(lastCode(), 20402u);
}

TEST(Binary, ViewsAndNulls) {
  const Closer message(parseXml("<a><t>01AB</t></a>"));
  const ZEMHANDLE h = message.get();
  const ZEMFLDOPT hex = fieldOpt(2, 0, ZEMFLDOPT_FORMAT_HEX);
  const void* bytes = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(zemGetBinary(h, "t", &bytes, &length, &hex, nullptr), 1) << lastDetail();
  ASSERT_EQ(length, 2u);
  EXPECT_EQ(std::memcmp(bytes, "\x01\xAB", 2), 0);
  EXPECT_EQ(zemGetBinary(h, "t", &bytes, nullptr, &hex, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Value is NULL.");
  char* caller = new char[3]{'\x10', '\x20', '\x30'};
  ASSERT_EQ(zemSetBinary(h, "t", caller, 3, &hex, nullptr), 1) << lastDetail();
  delete[] caller;
  EXPECT_EQ(getString(h, "t"), "102030");
  ASSERT_EQ(zemSetBinary(h, "t", nullptr, 0, &hex, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(h, "t"), "");
  EXPECT_EQ(zemSetBinary(h, "t", nullptr, 2, &hex, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Value is NULL.");
}

TEST(SetField, CopiesAcrossMessagesAndRefusesItself) {
  const Closer source(parseXml("<s><v>from</v></s>"));
  const Closer target(parseXml("<t><v>to</v></t>"));
  ZEMHANDLE value = nullptr;
  ASSERT_EQ(zemGetField(source.get(), "v", -1, nullptr, nullptr, &value), 1) << lastDetail();
  ASSERT_EQ(zemSetField(target.get(), "v", value, nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(target.get(), "v"), "from");
  EXPECT_EQ(getString(source.get(), "v"), "from");
  EXPECT_EQ(zemSetField(value, nullptr, value, nullptr, nullptr), 0);
  EXPECT_EQ(lastCode(), 20312u);
  EXPECT_EQ(lastDetail(), "Source and target fields are the same object.");
  EXPECT_EQ(zemSetField(target.get(), "v", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Field handle is NULL.");
}

}  // namespace
