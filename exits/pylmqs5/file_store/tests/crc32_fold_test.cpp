#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "file_store/crc32_fold.h"

namespace {

std::vector<uint8_t> randomBytes(size_t count, uint32_t seed) {
  std::mt19937 generator(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(generator());
  return bytes;
}

uint32_t zlibValue(uint32_t crc, const uint8_t* data, size_t length) {
  return static_cast<uint32_t>(crc32(crc, data, static_cast<uInt>(length)));
}

// Every length up to 4 KB from every start alignment, each in a buffer of
// its own so that a read past the end is a sanitizer report.
TEST(Crc32Fold, EqualsZlibForEveryLengthAndAlignment) {
  const std::vector<uint8_t> source = randomBytes(4096, 7);
  for (size_t align = 0; align < 16; ++align) {
    for (size_t length = 0; length <= 4096; ++length) {
      // Allocations are 16-byte aligned: the run starts `align` bytes in
      // and ends where the buffer ends.
      std::vector<uint8_t> buffer(align + length);
      std::copy_n(source.begin(), length, buffer.begin() + static_cast<std::ptrdiff_t>(align));
      const uint8_t* start = buffer.data() + align;
      ASSERT_EQ(mqs::crc32Update(0, start, length), zlibValue(0, start, length))
          << "length " << length << ", alignment " << align;
    }
  }
}

TEST(Crc32Fold, CarriesARunningValueOn) {
  const std::vector<uint8_t> bytes = randomBytes(300, 11);
  for (uint32_t running : {0u, 1u, 0xFFFFFFFFu, 0x12345678u, 0xCBF43926u})
    for (size_t length : {0u, 15u, 63u, 64u, 65u, 128u, 300u})
      EXPECT_EQ(mqs::crc32Update(running, bytes.data(), length),
                zlibValue(running, bytes.data(), length))
          << "running " << running << ", length " << length;
}

// A header and data pieces fed one after the other give the whole's value,
// wherever the pieces are cut.
TEST(Crc32Fold, PiecesGiveTheValueOfTheWhole) {
  const std::vector<uint8_t> bytes = randomBytes(3000, 13);
  const uint32_t whole = zlibValue(0, bytes.data(), bytes.size());
  const std::vector<std::vector<size_t>> cuts = {
      {0},         {1},    {15, 16},       {63, 64, 65},
      {100, 1124}, {2999}, {64, 128, 192}, {7, 71, 135, 1000, 1001, 2048},
      {1500}};
  for (const std::vector<size_t>& at : cuts) {
    uint32_t crc = 0;
    size_t from = 0;
    for (size_t cut : at) {
      crc = mqs::crc32Update(crc, bytes.data() + from, cut - from);
      from = cut;
    }
    crc = mqs::crc32Update(crc, bytes.data() + from, bytes.size() - from);
    EXPECT_EQ(crc, whole) << "first cut at " << at.front() << ", " << at.size() << " cuts";
  }
}

TEST(Crc32Fold, EqualsZlibForLargeRuns) {
  const std::vector<uint8_t> bytes = randomBytes((16u << 20) + 37, 17);
  for (size_t length :
       {size_t{1} << 16, (size_t{1} << 20) + 5, (size_t{3} << 20) + 16, bytes.size()})
    EXPECT_EQ(mqs::crc32Update(0, bytes.data(), length), zlibValue(0, bytes.data(), length))
        << "length " << length;
  // Known check value of this CRC: "123456789".
  const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(mqs::crc32Update(0, check, sizeof check), 0xCBF43926u);
}

}  // namespace
