#include "saq/bss1.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "oslayer/clock.h"

TEST(Bss1, GetEnvGivesValueOrDefault) {
  setenv("BSS1_TEST_VAR", "value", 1);
  EXPECT_STREQ(BSS1_GetEnv("BSS1_TEST_VAR", "d"), "value");
  unsetenv("BSS1_TEST_VAR");
  EXPECT_STREQ(BSS1_GetEnv("BSS1_TEST_VAR", "d"), "d");
  EXPECT_EQ(BSS1_GetEnv("BSS1_TEST_VAR", nullptr), nullptr);
  EXPECT_STREQ(BSS1_GetEnv(nullptr, "d"), "d");
}

TEST(Bss1, TimeFollowsTheProcessClock) {
  osl::setClockForTesting([] { return osl::WallTime{12345, 0}; });
  EXPECT_EQ(BSS1_GetTime(), 12345);
  osl::setClockForTesting({});
}

TEST(Bss1, SleepGoesThroughTheProcessSleeper) {
  std::vector<uint32_t> waits;
  osl::setSleepForTesting([&](uint32_t ms) { waits.push_back(ms); });
  BSS1_Sleep(5000);
  BSS1_Sleep(0);
  osl::setSleepForTesting({});
  EXPECT_EQ(waits, (std::vector<uint32_t>{5000, 0}));
  // Restored: a real, short sleep no longer reaches the recorder.
  BSS1_Sleep(1);
  EXPECT_EQ(waits.size(), 2u);
}
