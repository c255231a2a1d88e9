// A cancel of one owner's waits ends the cancellable waits of the threads
// it is bound to, however they wait (asleep on a word, in the gap before
// the sleep, polling its descriptor), and leaves every other thread's
// waits alone.
#include "oslayer/own_wait_cancel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "oslayer/wait_cancel.h"
#include "vela_test/blocked_syscall.h"

namespace {

using osl::SleepEnd;

constexpr int64_t kMinute = 60 * int64_t{1000000};

class OwnWaitCancelTest : public ::testing::Test {
 protected:
  void TearDown() override { osl::setBeforeCancellableSleepForTesting(nullptr); }
  uint32_t word_ = 7;
};

bool readable(int descriptor) {
  pollfd in{descriptor, POLLIN, 0};
  return poll(&in, 1, 0) == 1;
}

osl::OwnWaitCancel* hooked = nullptr;

TEST_F(OwnWaitCancelTest, ARaiseInTheGapBeforeTheSleepEndsItAtOnce) {
  osl::OwnWaitCancel own;
  const osl::BoundWaitCancel bound(&own);
  hooked = &own;
  osl::setBeforeCancellableSleepForTesting([] { hooked->raise(); });
  EXPECT_EQ(SleepEnd::Cancelled, osl::sleepUnlessCancelled(&word_, 7, kMinute));
}

// Raised from another thread while the bound thread sleeps in the kernel:
// that sleep ends, and a thread bound to another cancel sleeps on.
TEST_F(OwnWaitCancelTest, ARaiseWakesOnlyTheThreadBoundToIt) {
  osl::OwnWaitCancel raisedOne;
  osl::OwnWaitCancel other;
  const auto sleeper = [this](osl::OwnWaitCancel* cancel, std::promise<pid_t>& tid) {
    return std::async(std::launch::async, [this, cancel, &tid] {
      const osl::BoundWaitCancel bound(cancel);
      tid.set_value(gettid());
      return osl::sleepUnlessCancelled(&word_, 7, kMinute);
    });
  };
  std::promise<pid_t> raisedTid;
  std::promise<pid_t> otherTid;
  auto ended = sleeper(&raisedOne, raisedTid);
  auto sleepsOn = sleeper(&other, otherTid);
  const pid_t first = raisedTid.get_future().get();
  const pid_t second = otherTid.get_future().get();
  ASSERT_TRUE(vela_test::waitUntil([&] {
    return vela_test::blockedSyscall(getpid(), first) == SYS_futex_waitv &&
           vela_test::blockedSyscall(getpid(), second) == SYS_futex_waitv;
  }));
  raisedOne.raise();
  ASSERT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(ended.get(), SleepEnd::Cancelled);
  EXPECT_EQ(sleepsOn.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  // The other still sleeps in the kernel; its own cancel ends it.
  EXPECT_EQ(vela_test::blockedSyscall(getpid(), second), SYS_futex_waitv);
  other.raise();
  ASSERT_EQ(sleepsOn.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(sleepsOn.get(), SleepEnd::Cancelled);
}

TEST_F(OwnWaitCancelTest, OnlyTheBoundThreadSeesItAndOnlyWhileBound) {
  osl::OwnWaitCancel own;
  own.raise();
  EXPECT_FALSE(osl::waitsCancelled());
  {
    const osl::BoundWaitCancel bound(&own);
    EXPECT_TRUE(osl::waitsCancelled());
    EXPECT_EQ(osl::boundWaitCancel(), &own);
    EXPECT_EQ(SleepEnd::Cancelled, osl::sleepUnlessCancelled(&word_, 7, kMinute));
    // Another thread, bound to nothing, is not cancelled.
    std::thread([] { EXPECT_FALSE(osl::waitsCancelled()); }).join();
    osl::OwnWaitCancel inner;
    {
      const osl::BoundWaitCancel nested(&inner);
      EXPECT_FALSE(osl::waitsCancelled());
      EXPECT_EQ(SleepEnd::TimedOut, osl::sleepUnlessCancelled(&word_, 7, 20000));
    }
    EXPECT_EQ(osl::boundWaitCancel(), &own);
  }
  EXPECT_EQ(osl::boundWaitCancel(), nullptr);
  EXPECT_FALSE(osl::waitsCancelled());
}

TEST_F(OwnWaitCancelTest, ItsDescriptorIsReadableWhileRaisedAndLoweringEndsIt) {
  osl::OwnWaitCancel own;
  ASSERT_GE(own.descriptor(), 0);
  EXPECT_FALSE(readable(own.descriptor()));
  own.raise();
  EXPECT_TRUE(own.raised());
  EXPECT_TRUE(readable(own.descriptor()));
  own.lower();
  EXPECT_FALSE(own.raised());
  EXPECT_FALSE(readable(own.descriptor()));
  const osl::BoundWaitCancel bound(&own);
  EXPECT_EQ(SleepEnd::TimedOut, osl::sleepUnlessCancelled(&word_, 7, 20000));
}

}  // namespace
