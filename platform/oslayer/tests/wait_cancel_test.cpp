// A cancellable sleep on a word ends for the cancel wherever the cancel
// lands: before the sleep, in the gap after its last look at the cancel,
// or while it sleeps; and it still ends for a change of its word or its
// time as before.
#include "oslayer/wait_cancel.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <climits>
#include <thread>

#include "oslayer/futex_word.h"
#include "vela_test/wait_cancellers.h"

namespace {

using osl::SleepEnd;

constexpr int64_t kTenSeconds = 10 * int64_t{1000000};

class WaitCancelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    osl::setBeforeCancellableSleepForTesting(nullptr);
    osl::resumeWaits();
  }
  uint32_t word_ = 7;
};

TEST_F(WaitCancelTest, ACancelInTheGapBeforeTheSleepEndsItAtOnce) {
  // The cancel lands after the sleep's last look at it: a sleep that did
  // not watch the cancel's word would sleep its whole ten seconds.
  osl::setBeforeCancellableSleepForTesting([] { osl::cancelWaits(); });
  EXPECT_EQ(SleepEnd::Cancelled, osl::sleepUnlessCancelled(&word_, 7, kTenSeconds));
}

TEST_F(WaitCancelTest, ARaisedCancelKeepsItFromSleepingUntilResumed) {
  osl::cancelWaits();
  EXPECT_EQ(SleepEnd::Cancelled, osl::sleepUnlessCancelled(&word_, 7, kTenSeconds));
  osl::resumeWaits();
  EXPECT_EQ(SleepEnd::TimedOut, osl::sleepUnlessCancelled(&word_, 7, 20000));
}

class CancelWhileAsleepTest : public WaitCancelTest,
                              public ::testing::WithParamInterface<vela_test::Canceller> {};

TEST_P(CancelWhileAsleepTest, ACancelWakesItInTheKernel) {
  const auto ended = vela_test::endedByCancel(
      GetParam(), SYS_futex_waitv, [&] { return osl::sleepUnlessCancelled(&word_, 7, 60000000); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(SleepEnd::Cancelled, *ended);
}

INSTANTIATE_TEST_SUITE_P(By, CancelWhileAsleepTest,
                         ::testing::Values(vela_test::Canceller::Thread,
                                           vela_test::Canceller::SignalHandler));

TEST_F(WaitCancelTest, AChangedWordWakesItAndAnotherValueDoesNotSleep) {
  EXPECT_EQ(SleepEnd::Woken, osl::sleepUnlessCancelled(&word_, 8, kTenSeconds));
  // Changed before the sleep or during it: either way it ends woken.
  std::thread waker([&] {
    __atomic_store_n(&word_, 9, __ATOMIC_SEQ_CST);
    osl::futexWake(&word_, INT_MAX);
  });
  const SleepEnd end = osl::sleepUnlessCancelled(&word_, 7, kTenSeconds);
  waker.join();
  EXPECT_EQ(SleepEnd::Woken, end);
  EXPECT_FALSE(osl::waitsCancelled());
}

// A wait that reads the count and then sleeps ends for a cancel raised
// after the read, in the gap or while it sleeps, and never for one raised
// before it and still up.
TEST_F(WaitCancelTest, ASleepUntilTheNextCancelEndsOnlyForOneRaisedAfterItsCount) {
  osl::cancelWaits();
  const uint32_t raised = osl::cancelsRaised();
  EXPECT_FALSE(osl::sleepUntilCancelAfter(raised, 20000));
  osl::resumeWaits();
  osl::setBeforeCancellableSleepForTesting([] { osl::cancelWaits(); });
  EXPECT_TRUE(osl::sleepUntilCancelAfter(osl::cancelsRaised(), kTenSeconds));
}

TEST_P(CancelWhileAsleepTest, ACancelWakesASleepUntilTheNextCancel) {
  const uint32_t raised = osl::cancelsRaised();
  const auto ended = vela_test::endedByCancel(
      GetParam(), SYS_futex, [&] { return osl::sleepUntilCancelAfter(raised, 60000000); });
  ASSERT_TRUE(ended);
  EXPECT_TRUE(*ended);
}

}  // namespace
