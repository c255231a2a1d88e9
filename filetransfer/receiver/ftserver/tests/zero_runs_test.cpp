// The compact form of a parked file's state: every pattern of zero and
// other bytes comes back as it was, and only whole runs are packed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "wub_zero_runs.h"

namespace {

std::vector<uint8_t> pattern(size_t size, size_t zeros, size_t others, size_t offset) {
  std::vector<uint8_t> bytes(size, 0);
  const size_t period = zeros + others;
  for (size_t at = 0; at < size; ++at)
    if (period != 0 && (at + offset) % period >= zeros)
      bytes[at] = static_cast<uint8_t>(1 + at % 251);
  return bytes;
}

TEST(ZeroRuns, EveryPatternComesBackAsItWas) {
  struct Case {
    size_t size, zeros, others, offset;
  } cases[] = {
      {0, 0, 0, 0},        {1, 1, 0, 0},          {1, 0, 1, 0},      {7, 7, 0, 0},
      {8, 8, 0, 0},        {9, 9, 0, 0},          {64, 0, 64, 0},    {100, 3, 5, 0},
      {100, 9, 1, 4},      {100, 1, 9, 7},        {4096, 200, 3, 1}, {4096, 7, 200, 0},
      {5000, 129, 129, 5}, {70000, 20000, 17, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.size << " " << c.zeros << "/" << c.others << "+" << c.offset);
    const std::vector<uint8_t> bytes = pattern(c.size, c.zeros, c.others, c.offset);
    const std::vector<uint8_t> packed = WUB_PackZeroRuns(bytes.data(), bytes.size());
    std::vector<uint8_t> back(bytes.size(), 0xEE);
    ASSERT_TRUE(WUB_UnpackZeroRuns(packed, back.data(), back.size()));
    EXPECT_EQ(back, bytes);
    // A size the packed runs do not fill, or overrun, is refused.
    std::vector<uint8_t> longer(bytes.size() + 1);
    EXPECT_FALSE(WUB_UnpackZeroRuns(packed, longer.data(), longer.size()));
  }
}

TEST(ZeroRuns, ARunIsItsLengthsAndItsOtherBytes) {
  // Two zeros, three others, 300 zeros, one other: lengths in seven-bit
  // groups, lowest first.
  std::vector<uint8_t> bytes = {0, 0, 1, 2, 3};
  bytes.resize(bytes.size() + 300, 0);
  bytes.push_back(9);
  const std::vector<uint8_t> expected = {2, 3, 1, 2, 3, 0xAC, 0x02, 1, 9};
  EXPECT_EQ(WUB_PackZeroRuns(bytes.data(), bytes.size()), expected);
}

}  // namespace
