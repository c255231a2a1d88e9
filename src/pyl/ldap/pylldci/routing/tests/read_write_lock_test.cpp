#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "pylldci/routing/pyl_read_write_lock.h"

namespace {

void waitUntil(const std::function<bool()>& condition) {
  while (!condition()) std::this_thread::yield();
}

TEST(ReadWriteLock, WriterWaitsForTheReadersInside) {
  pylReadWriteLock lock;
  lock.lockRead();
  lock.lockRead();
  std::atomic<bool> writerInside{false};
  std::thread writer([&] {
    lock.lockWrite();
    writerInside = true;
    EXPECT_EQ(lock.readers(), 0);
    lock.unlockWrite();
  });
  waitUntil([&] { return lock.writers() == 1; });
  lock.unlockRead();
  EXPECT_FALSE(writerInside);
  lock.unlockRead();
  writer.join();
  EXPECT_TRUE(writerInside);
  EXPECT_EQ(lock.writers(), 0);
}

TEST(ReadWriteLock, NewReaderWaitsBehindAWaitingWriter) {
  pylReadWriteLock lock;
  lock.lockRead();
  std::atomic<bool> readerInside{false};
  std::atomic<bool> readerSeenByWriter{true};
  std::thread writer([&] {
    lock.lockWrite();
    readerSeenByWriter = readerInside.load();
    lock.unlockWrite();
  });
  waitUntil([&] { return lock.writers() == 1; });
  std::thread reader([&] {
    lock.lockRead();
    readerInside = true;
    lock.unlockRead();
  });
  lock.unlockRead();
  writer.join();
  reader.join();
  EXPECT_FALSE(readerSeenByWriter);
  EXPECT_TRUE(readerInside);
}

TEST(ReadWriteLock, WriterMayEnterAgainAndAsReader) {
  pylReadWriteLock lock;
  lock.lockWrite();
  lock.lockWrite();
  lock.lockRead();
  EXPECT_EQ(lock.readers(), 1);
  lock.unlockRead();
  lock.unlockWrite();
  EXPECT_EQ(lock.writers(), 1);
  lock.unlockWrite();
  EXPECT_EQ(lock.writers(), 0);
}

}  // namespace
