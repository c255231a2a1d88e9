// A reader/writer lock that favours writers: once a writer waits, no new
// reader enters until it has left. The writer's own thread may take the
// lock again as a reader or as the writer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "pylldci_export.h"

class PYLLDCI_EXPORT pylReadWriteLock {
 public:
  pylReadWriteLock() = default;
  pylReadWriteLock(const pylReadWriteLock&) = delete;
  pylReadWriteLock& operator=(const pylReadWriteLock&) = delete;

  // Each returns 0.
  int32_t lockRead();
  int32_t unlockRead();
  int32_t lockWrite();
  int32_t unlockWrite();

  // Readers inside and writers inside or waiting, for tests.
  int32_t readers() const;
  int32_t writers() const;

 private:
  bool ownedByThisThread() const;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int32_t readers_ = 0;
  int32_t writers_ = 0;  // inside or waiting
  std::thread::id owner_;
  int32_t ownerDepth_ = 0;
};
