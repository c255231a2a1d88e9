/*
 * Runs WUB_Compression over repetitive text, random bytes and lengths that do not fit the data.
 * Compression works in place and reports the resulting length; expansion writes to a second buffer
 * and is given the capacity, the compressed length and the expected original length. The
 * constructor argument is the maximum that expansion accepts, which the last case sets low on
 * purpose.
 */
#include "wub_compression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Repeats one line and cuts it at size, so the data compresses well.
std::vector<uint8_t> textData(size_t size) {
  std::string line = "Record 0001 customer=ACME order=42 amount=0000123.45 status=OPEN\n";
  std::vector<uint8_t> data;
  while (data.size() < size) data.insert(data.end(), line.begin(), line.end());
  data.resize(size);
  return data;
}

std::vector<uint8_t> randomData(size_t size) {
  // The fixed start value gives the same bytes on each run, so the results are repeatable.
  std::mt19937 gen(1234);
  std::vector<uint8_t> data(size);
  for (auto& b : data) b = static_cast<uint8_t>(gen());
  return data;
}

TEST(WubCompression, TextRoundTrips) {
  auto compressor = std::make_unique<WUB_Compression>(1024000);
  auto original = textData(100000);
  auto buffer = original;
  uint32_t compressed = 0;
  ASSERT_EQ(compressor->compressBuffer(buffer.data(), buffer.size(), &compressed), WUB_Success);
  ASSERT_LT(compressed, original.size());
  // The part of the buffer behind the compressed data must have been zeroed.
  for (size_t i = compressed; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0);
  std::vector<uint8_t> expanded(original.size());
  ASSERT_EQ(compressor->decompressBuffer(buffer.data(), expanded.data(), expanded.size(),
                                         compressed, original.size()),
            WUB_Success);
  EXPECT_EQ(expanded, original);
}

TEST(WubCompression, RandomDataStaysRaw) {
  auto compressor = std::make_unique<WUB_Compression>(1024000);
  auto original = randomData(50000);
  auto buffer = original;
  uint32_t compressed = 0;
  ASSERT_EQ(compressor->compressBuffer(buffer.data(), buffer.size(), &compressed), WUB_Success);
  // A length equal to the original tells the caller that the bytes were left as they are.
  EXPECT_EQ(compressed, original.size());
  EXPECT_EQ(buffer, original);
  // Starting from 7 shows that the length is really written for empty input.
  uint32_t none = 7;
  EXPECT_EQ(compressor->compressBuffer(buffer.data(), 0, &none), WUB_Success);
  EXPECT_EQ(none, 0u);
}

TEST(WubCompression, PeerLengthsAreCheckedBeforeUse) {
  // The 4096 limit does not stop the 8000 bytes from being compressed below; it counts when
  // expanding.
  auto compressor = std::make_unique<WUB_Compression>(4096);
  auto original = textData(8000);
  auto buffer = original;
  uint32_t compressed = 0;
  ASSERT_EQ(compressor->compressBuffer(buffer.data(), buffer.size(), &compressed), WUB_Success);
  std::vector<uint8_t> expanded(10000);
  // In the last case 4000 lies under the 4096 maximum, so only the halved stream can cause the
  // error.
  struct Case {
    uint32_t capacity, compressedLength, originalLength;
  } cases[] = {
      {10000, compressed, 8000},      // over the configured maximum
      {100, compressed, 100},         // the claimed length is not what expands
      {10000, compressed / 2, 4000},  // truncated stream
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compressor->decompressBuffer(buffer.data(), expanded.data(), c.capacity,
                                           c.compressedLength, c.originalLength),
              WUB_CompressionError);
  }
  // Both lengths are plausible here, so the refusal must come from decoding the bytes themselves.
  auto garbage = randomData(300);
  EXPECT_EQ(compressor->decompressBuffer(garbage.data(), expanded.data(), 4096, 300, 1000),
            WUB_CompressionError);
  EXPECT_EQ(compressor->getStatus(), WUB_CompressionError);
}

}  // namespace
