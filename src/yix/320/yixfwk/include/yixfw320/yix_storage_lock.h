// The reader/writer lock of one dispatcher's work queue. Readers are
// browsers; the writer is a connection (its handle), which may take the lock
// again without waiting (re-entry is not counted: one unlock frees it).
// Readers go first: a reader waits only while a connection holds the lock,
// and an unlocking writer lets every waiting reader in before a writer.
// Results are POSIX error numbers: 0, 22 for an unusable lock, or the
// failing call's number.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "pyl/pyl.h"
#include "yixfw320_export.h"

class YIXFW320_EXPORT yixStorageLock {
 public:
  yixStorageLock();
  // Leaves a lock that is held or waited on in place.
  ~yixStorageLock();
  yixStorageLock(const yixStorageLock&) = delete;
  yixStorageLock& operator=(const yixStorageLock&) = delete;

  int readlock();
  int readunlock();
  int writelock(HPYL owner);
  // An unlock by a connection that does not hold the lock changes nothing.
  int writeunlock(HPYL owner);

  // The counters, read under the lock's mutex.
  int readActive();
  HPYL writeActive();
  int readersWaiting();
  int writersWaiting();

 private:
  static constexpr int kValid = 0xFACADE;

  // The release path of a failed wait.
  void readcleanup();
  void writecleanup();
  template <typename Read>
  int counter(Read read);

  pthread_mutex_t mutex_;
  pthread_cond_t readCondition_;
  pthread_cond_t writeCondition_;
  int valid_ = 0;
  int readActive_ = 0;
  HPYL writeActive_ = 0;
  int readersWaiting_ = 0;
  int writersWaiting_ = 0;
};
