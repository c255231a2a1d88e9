#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/byte_cursor.h"
#include "yixfw320/yix_side_arrays.h"

namespace {

const uint8_t kAbc[] = {'a', 'b', 'c'};

TEST(SideArraysTest, EmptyArraysEncodeToTheCountAlone) {
  yixETEArray ete;
  yixILSData ils;
  std::vector<uint8_t> a, b;
  ete.encode(a);
  ils.encode(b);
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(4, ete.getETESize());
  EXPECT_EQ(4, ils.getDataSize());
}

TEST(SideArraysTest, InlineServiceItemEncodesTypeLengthAndBytes) {
  yixILSData ils;
  EXPECT_EQ(-1, ils.addILSData(5, kAbc, 0));
  EXPECT_EQ(-1, ils.addILSData(5, nullptr, 3));
  EXPECT_EQ(0, ils.count());
  ASSERT_EQ(0, ils.addILSData(5, kAbc, 3));
  std::vector<uint8_t> out;
  ils.encode(out);
  EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'}), out);
  EXPECT_EQ(15, ils.getDataSize());
  yixILSData back;
  yixfwk::ByteReader in(out.data(), out.size());
  ASSERT_EQ(0, back.decode(in));
  EXPECT_EQ(0u, in.remaining());
  const uint8_t* bytes;
  uint32_t length;
  ASSERT_EQ(0, back.getILSData(5, &bytes, &length));
  EXPECT_EQ("abc", std::string(bytes, bytes + length));
  EXPECT_EQ(-1, back.getILSData(4, &bytes, &length));
}

TEST(SideArraysTest, FirstItemOfATypeAndEmptyEndToEndItemsSurvive) {
  yixILSData ils;
  ils.addILSData(2, kAbc, 1);
  ils.addILSData(2, kAbc + 1, 2);
  const uint8_t* bytes;
  uint32_t length;
  ASSERT_EQ(0, ils.getILSData(2, &bytes, &length));
  EXPECT_EQ(1u, length);
  EXPECT_EQ('a', bytes[0]);

  yixETEArray ete;
  ete.addETEInfo(kAbc, 3);
  ete.addETEInfo(nullptr, 0);
  std::vector<uint8_t> out;
  ete.encode(out);
  EXPECT_EQ(static_cast<size_t>(ete.getETESize()), out.size());
  yixETEArray back;
  yixfwk::ByteReader in(out.data(), out.size());
  ASSERT_EQ(0, back.decode(in));
  ASSERT_EQ(2, back.count());
  ASSERT_EQ(0, back.getETEInfo(1, &bytes, &length));
  EXPECT_EQ(0u, length);
  EXPECT_EQ(-1, back.getETEInfo(2, &bytes, &length));
}

TEST(SideArraysTest, TruncatedOrOverlongEncodingsAreRefused) {
  yixILSData ils;
  ils.addILSData(5, kAbc, 3);
  std::vector<uint8_t> good;
  ils.encode(good);
  for (size_t cut = 0; cut < good.size(); ++cut) {
    yixILSData back;
    yixfwk::ByteReader in(good.data(), cut);
    EXPECT_EQ(-1, back.decode(in)) << "cut at " << cut;
    EXPECT_EQ(0, back.count());
  }
  const std::vector<std::vector<uint8_t>> hostile{
      {0xFF, 0xFF, 0xFF, 0x7F},                         // count far past the bytes
      {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},             // item length past the end
      {1, 0, 0, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}  // ditto for inline data
  };
  for (const auto& bytes : hostile) {
    yixETEArray ete;
    yixILSData data;
    yixfwk::ByteReader a(bytes.data(), bytes.size()), b(bytes.data(), bytes.size());
    EXPECT_EQ(-1, ete.decode(a));
    EXPECT_EQ(-1, data.decode(b));
  }
}

TEST(SideArraysTest, InlineValueParsesToDistinctMethodsInOrder) {
  const struct {
    const char* text;
    std::vector<uint32_t> methods;
  } cases[] = {{"3, 5, 3", {3, 5}}, {"4, 4, 4", {4}}, {"7", {7}},
               {"3,5", {3, 5}},     {"", {0}},        {" 2 ,  9", {2, 9}}};
  for (const auto& c : cases) {
    yixILSArray array;
    ASSERT_EQ(0, array.parse(c.text));
    std::vector<uint32_t> got;
    for (int i = 0; i < array.getSize(); ++i) got.push_back(array.getMethod(i));
    EXPECT_EQ(c.methods, got) << c.text;
  }
}

}  // namespace
