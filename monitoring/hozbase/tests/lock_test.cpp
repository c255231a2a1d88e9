#include "hozbase/lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "child_process.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using testing::ChildProcess;
using testing::holdsTheLock;

class LockTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::initializeOwnInstance(); }
  testing::TraceCapture trace;
};

TEST_F(LockTest, WellKnownNameIsOneMutexAcrossProcesses) {
  Lock mine(14);
  ASSERT_TRUE(mine.IsValid(nullptr));
  ASSERT_EQ(mine.lock_nowait(), 0);
  ChildProcess other([](int report) {
    Lock theirs(14);
    ChildProcess::say(report, theirs.valid ? static_cast<char>('0' + theirs.lock_nowait()) : 'x');
  });
  EXPECT_EQ(other.next(), '3');
  EXPECT_EQ(other.end(false), 0);
  EXPECT_EQ(mine.unlock(), 1);
  osl::unlinkNamed(mine.info.key.text());
}

TEST_F(LockTest, HolderKilledLeavesTheMutexAbandoned) {
  Lock creator(1);
  ASSERT_TRUE(creator.valid);
  LockInfo stored;
  creator.GetInfo(&stored);
  ChildProcess holder(holdsTheLock(stored));
  ASSERT_EQ(holder.next(), 'L');
  EXPECT_EQ(creator.lock_nowait(), 3);
  holder.end(true);
  EXPECT_EQ(creator.lock(), 0);
  EXPECT_TRUE(trace.saw("Process terminated, assume locked"));
  ASSERT_EQ(creator.unlock(), 1);

  ChildProcess second(holdsTheLock(stored));
  ASSERT_EQ(second.next(), 'L');
  second.end(true);
  EXPECT_EQ(creator.lock_nowait(), 1);
  EXPECT_EQ(creator.unlock(), 1);
}

// lockSoon takes a free lock at once, waits out a holder that lets go
// (however long it holds it) and takes over from a holder that was killed.
TEST_F(LockTest, ASoonTakeWaitsForTheHolderOrTakesOverFromADeadOne) {
  Lock creator(1);
  ASSERT_TRUE(creator.valid);
  EXPECT_EQ(creator.lockSoon(), 0);
  EXPECT_EQ(creator.lock_nowait(), 3);
  EXPECT_EQ(creator.unlock(), 1);

  for (const int holdMillis : {0, 1, 200}) {
    SCOPED_TRACE(holdMillis);
    ASSERT_EQ(creator.lock(), 0);
    std::atomic<bool> took{false};
    std::thread other([&] {
      took = creator.lockSoon() == 0;
      if (took) creator.unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMillis));
    EXPECT_FALSE(took) << "not while it is held";
    ASSERT_EQ(creator.unlock(), 1);
    other.join();
    EXPECT_TRUE(took);
  }

  LockInfo stored;
  creator.GetInfo(&stored);
  ChildProcess holder(holdsTheLock(stored));
  ASSERT_EQ(holder.next(), 'L');
  holder.end(true);
  EXPECT_EQ(creator.lockSoon(), 0);
  EXPECT_TRUE(trace.saw("Process terminated, assume locked"));
  EXPECT_EQ(creator.unlock(), 1);
}

TEST_F(LockTest, StoredLockOfACleanedCreatorCannotBeOpened) {
  LockInfo stored;
  {
    Lock creator(1);
    ASSERT_TRUE(creator.valid);
    creator.GetInfo(&stored);
    Lock opened(stored);
    EXPECT_TRUE(opened.valid);
    EXPECT_EQ(opened.LockReference, 1);
  }
  Lock late(stored);
  int error = 0;
  EXPECT_EQ(late.IsValid(&error), 0);
  EXPECT_EQ(error, ENOENT);
  EXPECT_TRUE(trace.saw("FAILED_OPENMUTEX, " + stored.key.text() + " " + std::to_string(ENOENT)));
}

TEST_F(LockTest, OnlyTheOwningThreadReleases) {
  Lock lock(1);
  ASSERT_EQ(lock.lock(), 0);
  int fromOther = -1;
  std::thread([&] { fromOther = lock.unlock(); }).join();
  EXPECT_EQ(fromOther, 0);
  EXPECT_EQ(lock.LastError, EPERM);
  EXPECT_TRUE(trace.saw("FAILED_RELEASEMUTEX, " + std::to_string(EPERM)));
  // Its owner tried again is busy, not recursive.
  EXPECT_EQ(lock.lock_nowait(), 3);
  EXPECT_EQ(lock.unlock(), 1);
  EXPECT_EQ(lock.unlock(), 0);
}

TEST_F(LockTest, ThreadsTakeTurns) {
  Lock lock(1);
  long counter = 0;
  auto work = [&counter](Lock& through) {
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(through.lock(), 0);
      ++counter;
      ASSERT_EQ(through.unlock(), 1);
    }
  };
  std::thread a(work, std::ref(lock));
  std::thread b(work, std::ref(lock));
  a.join();
  b.join();
  EXPECT_EQ(counter, 4000);
}

}  // namespace
}  // namespace hoz
