/*
 * Swaps the process-wide clock and sleeper for lambdas, checks that calls reach them, then passes
 * an empty function to bring the real ones back.
 */
#include "oslayer/clock.h"

#include <gtest/gtest.h>

TEST(Clock, TestsCanReplaceAndRestoreTheClock) {
  osl::setClockForTesting([] { return osl::WallTime{1000, 250}; });
  EXPECT_EQ(osl::wallClock().seconds, 1000);
  // 1000 s * 1000 + 250 ms = 1000250.
  EXPECT_EQ(osl::wallClockMillis(), 1000250);
  osl::setClockForTesting({});
  const osl::WallTime now = osl::wallClock();
  EXPECT_GT(now.seconds, 1600000000);
  EXPECT_LT(now.milliseconds, 1000u);
}

TEST(Clock, TestsCanReplaceAndRestoreTheSleeper) {
  int calls = 0;
  uint32_t asked = 0;
  osl::setSleepForTesting([&](uint32_t ms) {
    ++calls;
    asked = ms;
  });
  osl::sleepMillis(60000);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(asked, 60000u);
  osl::setSleepForTesting({});
  osl::sleepMillis(1);
  // Still 1: the second sleep no longer reached the lambda.
  EXPECT_EQ(calls, 1);
}
