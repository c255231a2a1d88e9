// The writer's numbers: every width and value a record holds, byte for byte
// as the peers read them, and nothing written past the record.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "wub_wire_fields.h"

namespace {

std::string written(size_t recordSize, size_t offset, int width, uint32_t value) {
  std::vector<uint8_t> record(recordSize);
  WUB_WireWriter(record.data(), record.size()).number(offset, width, value);
  return std::string(record.begin(), record.end());
}

TEST(WubWireWriter, NumbersAreZeroPaddedToTheirWidth) {
  struct Case {
    int width;
    uint32_t value;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{10, 0, "0000000000"},
                                         {10, 7, "0000000007"},
                                         {10, 4096, "0000004096"},
                                         {10, 1000000000, "1000000000"},
                                         {10, 4294967295u, "4294967295"},
                                         {5, 0, "00000"},
                                         {5, 42, "00042"},
                                         {5, 65535, "65535"},
                                         {5, 65536, "00000"},
                                         {5, 70000, "04464"},
                                         {5, 4294967295u, "65535"}}) {
    EXPECT_EQ(written(static_cast<size_t>(c.width), 0, c.width, c.value), c.text)
        << c.width << " digits of " << c.value;
    const std::string inside = written(16, 3, c.width, c.value);
    EXPECT_EQ(inside.substr(3, static_cast<size_t>(c.width)), c.text);
    EXPECT_EQ(inside.substr(0, 3), std::string(3, '\0'));
    EXPECT_EQ(inside.substr(3 + static_cast<size_t>(c.width)),
              std::string(16 - 3 - static_cast<size_t>(c.width), '\0'));
  }
}

TEST(WubWireWriter, ANumberPastTheRecordsEndIsNotWritten) {
  EXPECT_EQ(written(9, 0, 10, 123), std::string(9, '\0'));
  EXPECT_EQ(written(12, 3, 10, 123), std::string(12, '\0'));
  EXPECT_EQ(written(8, 4, 5, 1), std::string(8, '\0'));
}

TEST(WubWireWriter, HexPairsAreUpperCase) {
  for (const auto& [value, text] : std::vector<std::pair<uint8_t, std::string>>{
           {0x00, "00"}, {0x0A, "0A"}, {0x5F, "5F"}, {0xAB, "AB"}, {0xFF, "FF"}}) {
    std::vector<uint8_t> record(4);
    WUB_WireWriter(record.data(), record.size()).hex2(1, value);
    EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 3), text);
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[3], 0);
  }
  std::vector<uint8_t> record(3);
  WUB_WireWriter(record.data(), record.size()).hex2(2, 0xFF);
  EXPECT_EQ(record[2], 0);
}

}  // namespace
