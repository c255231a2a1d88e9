// AMQP's integers, most significant byte first, written and read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "big_endian.h"

namespace {

using namespace mqsc;

TEST(BigEndian, MostSignificantByteFirst) {
  std::array<uint8_t, 14> bytes{};
  put16(&bytes[0], 0x0102);
  put32(&bytes[2], 0x03040506);
  put64(&bytes[6], 0x0708090A0B0C0D0E);
  const std::array<uint8_t, 14> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(get16(&bytes[0]), 0x0102);
  EXPECT_EQ(get32(&bytes[2]), 0x03040506u);
  EXPECT_EQ(get64(&bytes[6]), 0x0708090A0B0C0D0Eu);
  // Unaligned, and with the top bits set.
  put64(&bytes[1], 0xFFEEDDCCBBAA9988);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[8], 0x88);
  EXPECT_EQ(get64(&bytes[1]), 0xFFEEDDCCBBAA9988u);
  EXPECT_EQ(get16(&bytes[7]), 0x9988);
}

}  // namespace
