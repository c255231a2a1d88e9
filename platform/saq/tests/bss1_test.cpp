#include "saq/bss1.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
