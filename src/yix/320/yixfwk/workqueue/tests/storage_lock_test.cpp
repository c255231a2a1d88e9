/*
 * Drives a yixStorageLock from one or more threads and checks who holds it, who waits and what it
 * traces. The write side belongs to a connection handle, not to a thread, so one thread can play
 * two connections. Tests that need a waiter start a thread, poll the waiting counters until it is
 * queued, and only then release the lock, so the outcome doesn't hang on thread timing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "threads/tests/worker_test_support.h"
#include "vela_test/trace_capture.h"
#include "yixfw320/yix_storage_lock.h"

namespace {

// The trace shows handles in hexadecimal without a prefix, so 0x1001 is expected there as [1001].
constexpr HPYL kA = 0x1001;
constexpr HPYL kB = 0x2002;

TEST(StorageLockTest, ReentryIsNotCountedAndOnlyTheOwnerUnlocks) {
  yixStorageLock lock;
  ASSERT_EQ(0, lock.writelock(kA));
  ASSERT_EQ(0, lock.writelock(kA));
  // A refused unlock also returns 0, so only writeActive shows that kA still holds the lock.
  EXPECT_EQ(0, lock.writeunlock(kB));
  EXPECT_EQ(kA, lock.writeActive());
  EXPECT_EQ(0, lock.writeunlock(kA));
  EXPECT_EQ(0u, lock.writeActive());
  // Free after one unlock: another connection and a reader get in at once.
  ASSERT_EQ(0, lock.writelock(kB));
  EXPECT_EQ(0, lock.writeunlock(kB));
  ASSERT_EQ(0, lock.readlock());
  EXPECT_EQ(0, lock.readunlock());
}

TEST(StorageLockTest, WriterWaitsForTheLastReader) {
  yixStorageLock lock;
  ASSERT_EQ(0, lock.readlock());
  ASSERT_EQ(0, lock.readlock());
  std::atomic<bool> writing{false};
  std::thread writer([&] {
    EXPECT_EQ(0, lock.writelock(kA));
    writing = true;
  });
  // The writer must be queued before a reader leaves; otherwise it could arrive after both unlocks
  // and the test would pass without a wait.
  ASSERT_TRUE(pollUntil([&] { return lock.writersWaiting() == 1; }));
  EXPECT_EQ(0, lock.readunlock());
  EXPECT_EQ(1, lock.readActive());
  EXPECT_FALSE(writing.load());
  EXPECT_EQ(0, lock.readunlock());
  ASSERT_TRUE(pollUntil([&] { return writing.load(); }));
  writer.join();
  EXPECT_EQ(kA, lock.writeActive());
  EXPECT_EQ(0, lock.writeunlock(kA));
}

TEST(StorageLockTest, UnlockingWriterLetsTheReaderInFirst) {
  yixStorageLock lock;
  ASSERT_EQ(0, lock.writelock(kA));
  std::atomic<bool> reading{false}, writing{false};
  std::atomic<bool> readerMayLeave{false};
  std::thread reader([&] {
    EXPECT_EQ(0, lock.readlock());
    reading = true;
    pollUntil([&] { return readerMayLeave.load(); });
    EXPECT_EQ(0, lock.readunlock());
  });
  std::thread writer([&] {
    EXPECT_EQ(0, lock.writelock(kB));
    writing = true;
  });
  // Both threads have to be queued behind kA, or their order of arrival would decide who gets in
  // and not the unlock.
  ASSERT_TRUE(pollUntil([&] { return lock.readersWaiting() == 1 && lock.writersWaiting() == 1; }));
  EXPECT_EQ(0, lock.writeunlock(kA));
  ASSERT_TRUE(pollUntil([&] { return reading.load(); }));
  EXPECT_FALSE(writing.load());
  EXPECT_EQ(1, lock.writersWaiting());
  readerMayLeave = true;
  ASSERT_TRUE(pollUntil([&] { return writing.load(); }));
  reader.join();
  writer.join();
  EXPECT_EQ(kB, lock.writeActive());
  EXPECT_EQ(0, lock.writeunlock(kB));
}

TEST(StorageLockTest, ManyThreadsKeepTheInvariant) {
  yixStorageLock lock;
  std::atomic<int> readersInside{0};
  std::atomic<int> writersInside{0};
  std::atomic<bool> broken{false};
  auto work = [&](int id) {
    for (int i = 0; i < 300; ++i) {
      // Each thread writes in 100 of its 300 rounds, shifted by its id: thread 0 in rounds 0, 3, 6
      // and so on, thread 1 in rounds 2, 5, 8.
      if ((i + id) % 3 == 0) {
        // Each thread needs a handle of its own, since writelock with the owner's handle returns
        // at once and would let two threads in together.
        HPYL owner = static_cast<HPYL>(0x100 + id);
        ASSERT_EQ(0, lock.writelock(owner));
        if (++writersInside != 1 || readersInside != 0) broken = true;
        --writersInside;
        ASSERT_EQ(0, lock.writeunlock(owner));
      } else {
        ASSERT_EQ(0, lock.readlock());
        ++readersInside;
        if (writersInside != 0) broken = true;
        --readersInside;
        ASSERT_EQ(0, lock.readunlock());
      }
    }
  };
  std::vector<std::thread> threads;
  for (int id = 0; id < 6; ++id) threads.emplace_back(work, id);
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(broken.load());
  EXPECT_EQ(0, lock.readActive());
  EXPECT_EQ(0u, lock.writeActive());
}

TEST(StorageLockTest, DestroyingAHeldLockLeavesItUsable) {
  // Raw storage leaves the destructor calls to the test; a plain local would get one more at the
  // end of its scope.
  alignas(yixStorageLock) unsigned char storage[sizeof(yixStorageLock)];
  auto* lock = new (storage) yixStorageLock;
  ASSERT_EQ(0, lock->readlock());
  // With a reader inside, destruction leaves the count and the lock working; the second one, after
  // the last unlock, makes readlock return 22.
  lock->~yixStorageLock();
  EXPECT_EQ(1, lock->readActive());
  EXPECT_EQ(0, lock->readunlock());
  lock->~yixStorageLock();
  EXPECT_EQ(22, lock->readlock());
}

// The lock's trace lines without the trace service's prefix.
std::vector<std::string> lockLines(const vela_test::TraceCapture& capture) {
  std::vector<std::string> lines;
  for (const std::string& line : capture.lines())
    if (size_t at = line.find("!!! - "); at != std::string::npos) lines.push_back(line.substr(at));
  return lines;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(StorageLockTest, TracesStateOwnerAndRefusedUnlock) {
  yixStorageLock lock;
  const vela_test::TraceCapture capture;
  ASSERT_EQ(0, lock.writelock(kA));
  EXPECT_EQ(0, lock.writeunlock(kB));
  EXPECT_EQ(0, lock.writeunlock(kA));
  ASSERT_EQ(0, lock.readlock());
  EXPECT_EQ(0, lock.readunlock());
  // State is traced on entry, before the call changes it: the refused unlock and the real one both
  // show 1001 as the writer, and readunlock still shows one reader. The five calls give 2, 3, 2, 1
  // and 1 lines.
  EXPECT_EQ(
      (std::vector<std::string>{
          "!!! - m_WriteActive is [0], m_ReadActive is [0]", "!!! - my HPYL is [1001]",
          "!!! - m_WriteActive is [1001], m_ReadActive is [0]", "!!! - my HPYL is [2002]",
          "!!! - exit without unlocking", "!!! - m_WriteActive is [1001], m_ReadActive is [0]",
          "!!! - my HPYL is [1001]", "!!! - m_WriteActive is [0], m_ReadActive is [0]",
          "!!! - m_WriteActive is [0], m_ReadActive is [1]"}),
      lockLines(capture));
}

TEST(StorageLockTest, TracesEachWaitAndSignal) {
  yixStorageLock lock;
  const vela_test::TraceCapture capture;
  ASSERT_EQ(0, lock.writelock(kA));
  std::thread reader([&] {
    EXPECT_EQ(0, lock.readlock());
    EXPECT_EQ(0, lock.readunlock());
  });
  ASSERT_TRUE(pollUntil([&] { return lock.readersWaiting() == 1; }));
  EXPECT_EQ(0, lock.writeunlock(kA));
  reader.join();
  // The first reader has been joined, so this is the only reader and the writer's waiting line
  // shows a count of 1.
  ASSERT_EQ(0, lock.readlock());
  std::thread writer([&] {
    EXPECT_EQ(0, lock.writelock(kB));
    EXPECT_EQ(0, lock.writeunlock(kB));
  });
  ASSERT_TRUE(pollUntil([&] { return lock.writersWaiting() == 1; }));
  EXPECT_EQ(0, lock.readunlock());
  writer.join();
  const std::vector<std::string> lines = lockLines(capture);
  for (const char* line :
       {"!!! - waiting for write unlock; m_WriteActive is [1001]", "!!! - signal read",
        "!!! - waiting for unlock; m_WriteActive is [0]; m_iReadActive is [1]",
        "!!! - signal write"})
    EXPECT_TRUE(hasLine(lines, line)) << line;
}

}  // namespace
