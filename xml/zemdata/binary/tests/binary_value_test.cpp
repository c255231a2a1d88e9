#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tests/test_support.h"
#include "zemdata/binary_value.h"
#include "zemdata/number_values.h"
#include "zemutil/return_codes.h"

namespace {

using O = uint32_t;
constexpr O HEX = ZemDcOptions::OPT_BINARY_HEX;
constexpr O B64 = ZemDcOptions::OPT_BINARY_BASE64;
constexpr O LIST = ZemDcOptions::COMPAT_FORMATS;

ZemDcRef<ZemDcBinary> bytesOf(std::vector<uint8_t> bytes) {
  ZemDcRef<ZemDcBinary> made = zemDcCreate<ZemDcBinary>(VobFastHeapRef());
  if (!bytes.empty()) made->setData(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return made;
}

std::vector<uint8_t> contents(const ZemDcRef<ZemDcBinary>& value) {
  return std::vector<uint8_t>(value->getData(), value->getData() + value->getDataLen());
}

TEST(ZemDcBinary, FromText) {
  const struct {
    const char* text;
    O options;
    std::vector<uint8_t> bytes;
    const char* message;  // null: success
  } cases[] = {
      {" 0aFF ", 0, {0x0A, 0xFF}, nullptr},
      {"0a\r\nff", 0, {0x0A, 0xFF}, nullptr},
      {"0a ff", 0, {}, "Error during conversion from HEX: "},
      {"0af", 0, {}, "Error during conversion from HEX: "},
      {"0x01 2 0377", LIST, {1, 2, 255}, nullptr},
      {"0 1", LIST, {0, 1}, nullptr},
      {"+7", LIST, {7}, nullptr},
      {"256", LIST, {}, "String does not contain a valid binary: 256"},
      {"-1", LIST, {}, "String does not contain a valid binary: -1"},
      {"1,2", LIST, {}, "String does not contain a valid binary: 1,2"},
      {"0x1g", LIST, {}, "String does not contain a valid binary: 0x1g"},
      {"99999999999999999999999", LIST, {}, "String does not contain a valid binary: 9"},
      {"0aff", HEX | LIST, {0x0A, 0xFF}, nullptr},
      {"AQL/", B64, {1, 2, 255}, nullptr},
      {"AQ", B64, {}, "Error during conversion from BASE64: "},
      {"AQL/\n AQL/", B64, {1, 2, 255, 1, 2, 255}, nullptr},
      {"AQ*/", B64, {}, "Error during conversion from BASE64: "},
      {"", 0, {}, nullptr},
      {"", LIST, {}, nullptr},
      {"", B64, {}, nullptr},
  };
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcRef<ZemDcBinary> made =
        ZemDcBinary::fromString(rc, VobFastHeapRef(), VobUniString(c.text), c.options);
    if (c.message) {
      EXPECT_FALSE(made) << c.text;
      EXPECT_EQ(rc.getRc(), ZEMRC_CONVERSION_FAILED) << c.text;
      EXPECT_EQ(std::string(rc.getMsg()).rfind(c.message, 0), 0u) << rc.getMsg();
    } else {
      ASSERT_TRUE(made) << c.text << ": " << rc.getMsg();
      EXPECT_EQ(contents(made), c.bytes) << c.text;
      if (c.bytes.empty()) {
        EXPECT_EQ(made->getData(), nullptr);
      }
    }
  }
}

TEST(ZemDcBinary, ListMessageKeepsFiftyCharacters) {
  VobRc rc;
  std::string text = "1 " + std::string(80, 'z');
  ZemDcBinary::fromString(rc, VobFastHeapRef(), VobUniString(text.c_str()), LIST);
  EXPECT_EQ(std::string(rc.getMsg()),
            "String does not contain a valid binary: " + text.substr(0, 50));
}

TEST(ZemDcBinary, TextForms) {
  ZemDcRef<ZemDcBinary> value = bytesOf({0x0A, 0xFF});
  EXPECT_EQ(textOf(value), "0AFF");
  EXPECT_EQ(textOf(bytesOf({1, 2, 255}), LIST), "0x01 0x02 0xff");
  EXPECT_EQ(textOf(bytesOf({}), LIST), "");
  const std::vector<uint8_t> all = {0, 1, 2, 250, 251, 252, 253, 254, 255};
  const std::string base64 = textOf(bytesOf(all), B64);
  VobRc rc;
  ZemDcRef<ZemDcBinary> back =
      ZemDcBinary::fromString(rc, VobFastHeapRef(), VobUniString(base64.c_str()), B64);
  ASSERT_TRUE(back);
  EXPECT_EQ(contents(back), all);
  EXPECT_EQ(ZemDcBinary::toString(all.data(), 3, 0, 4, VobFastHeapRef()).toString(), "0001\r\n02");
}

TEST(ZemDcBinary, BothFormatBitsRaiseTheCheck) {
  const O both = HEX | B64;
  EXPECT_EQ(raised([&] {
              VobRc rc;
              ZemDcBinary::fromString(rc, VobFastHeapRef(), VobUniString("00"), both);
            }).getReturnCode(),
            21020u);
  EXPECT_EQ(
      raised([&] { ZemDcBinary::toString("", 0, both, 0, VobFastHeapRef()); }).getReturnCode(),
      21020u);
}

TEST(ZemDcBinary, StorageGrowsOnly) {
  ZemDcRef<ZemDcBinary> value = bytesOf({1, 2, 3, 4, 5});
  const uint8_t three[] = {9, 9, 9};
  value->setData(three, 3);
  EXPECT_EQ(contents(value), (std::vector<uint8_t>{9, 9, 9, 4, 5}));
  EXPECT_TRUE(value->getFastHeap());
}

TEST(ZemDcBinary, AtSliceCat) {
  VobRc rc;
  ZemDcRef<ZemDcBinary> one = bytesOf({0xFF});
  EXPECT_FALSE(one->at(rc, 1));
  EXPECT_EQ(rc.getRc(), ZEMRC_INVALID_PARAM);
  EXPECT_STREQ(rc.getMsg(), "Position is above binary sequence length.");
  VobRc ok;
  ZemDcRef<ZemDcUInt32> byte = one->at(ok, 0);
  ASSERT_TRUE(byte);
  EXPECT_EQ(byte->getUInt32(), 255u);
  ZemDcRef<ZemDcBinary> abc = bytesOf({1, 2, 3});
  EXPECT_EQ(contents(abc->slice(-2, 100)), (std::vector<uint8_t>{2, 3}));
  EXPECT_EQ(abc->slice(2, 1)->getDataLen(), 0u);
  EXPECT_FALSE(abc->cat(ZemDcRef<ZemDcBinary>()));
  ZemDcRef<ZemDcBinary> copy = abc->cat(bytesOf({}));
  EXPECT_NE(copy.get(), abc.get());
  EXPECT_EQ(contents(copy), contents(abc));
  EXPECT_EQ(contents(abc->cat(bytesOf({4}))), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(ZemDcBinary, CompareAndEqual) {
  using C = ZemDcComparable;
  EXPECT_EQ(bytesOf({1, 2})->compare(bytesOf({1, 2, 0}), nullptr), C::CMP_LESS);
  EXPECT_EQ(bytesOf({2})->compare(bytesOf({1, 255}), nullptr), C::CMP_GREATER);
  EXPECT_EQ(bytesOf({})->equal(bytesOf({}), nullptr), C::EQ_EQUAL);
  EXPECT_EQ(bytesOf({1})->equal(bytesOf({2}), nullptr), C::EQ_NOT_EQUAL);
  EXPECT_EQ(bytesOf({1})->equal(str("01"), nullptr), C::EQ_NOT_COMPARABLE);
}

TEST(ZemDcBinary, CloneCopiesOntoAnotherHeap) {
  ZemDcRef<ZemDcBinary> value = bytesOf({7, 8});
  VobFastHeapRef heap = VobFastHeap::create(0);
  ZemDcRef<ZemDcBinary> copy(value->clone(heap, 0));
  ASSERT_TRUE(copy);
  expectCloneOnto(ZemDcObjectRef(copy), ZemDcObjectRef(value), heap);
  EXPECT_EQ(contents(copy), contents(value));
}

TEST(ZemDcBinary, ParsedThroughAString) {
  ZemDcRef<ZemDcBinary> value(str(" 0aFF "));
  ASSERT_TRUE(value);
  EXPECT_EQ(textOf(value), "0AFF");
}

}  // namespace
