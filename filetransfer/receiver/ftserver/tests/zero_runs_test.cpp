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

// A packed form holds the bytes it was packed from and no others: a change
// of any one byte, zero or not, and a size it does not cover are seen.
TEST(ZeroRuns, APackedFormHoldsOnlyItsOwnBytes) {
  struct Case {
    size_t size, zeros, others, offset;
  } cases[] = {{1, 1, 0, 0},      {1, 0, 1, 0},      {9, 9, 0, 0},
               {64, 0, 64, 0},    {100, 3, 5, 0},    {100, 9, 1, 4},
               {4096, 200, 3, 1}, {4096, 7, 200, 0}, {5000, 129, 129, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.size << " " << c.zeros << "/" << c.others << "+" << c.offset);
    std::vector<uint8_t> bytes = pattern(c.size, c.zeros, c.others, c.offset);
    const std::vector<uint8_t> packed = WUB_PackZeroRuns(bytes.data(), bytes.size());
    EXPECT_TRUE(WUB_ZeroRunsHold(packed.data(), packed.size(), bytes.data(), bytes.size()));
    for (size_t at = 0; at < bytes.size(); at += 1 + bytes.size() / 97) {
      const uint8_t was = bytes[at];
      for (const uint8_t changed : {uint8_t{0}, uint8_t{0x5A}}) {
        if (changed == was) continue;
        bytes[at] = changed;
        EXPECT_FALSE(WUB_ZeroRunsHold(packed.data(), packed.size(), bytes.data(), bytes.size()))
            << "byte " << at << " from " << int{was} << " to " << int{changed};
      }
      bytes[at] = was;
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(WUB_ZeroRunsHold(packed.data(), packed.size(), longer.data(), longer.size()));
    EXPECT_FALSE(WUB_ZeroRunsHold(packed.data(), packed.size(), bytes.data(), bytes.size() - 1));
    // A packed form cut short holds nothing whole.
    EXPECT_FALSE(WUB_ZeroRunsHold(packed.data(), packed.size() - 1, bytes.data(), bytes.size()));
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
