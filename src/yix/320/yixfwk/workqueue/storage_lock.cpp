/*
 * Lets in many readers or one writing connection, using a mutex and two conditions. Ownership goes
 * by HPYL, not by thread, so another thread may release a connection's write lock. A leaving
 * writer wakes waiting readers before writers, and the last reader out wakes one writer. New
 * readers are held back only by an active writer, not by waiting ones.
 */
#include "yixfw320/yix_storage_lock.h"

#include <cerrno>

#include "common/fwk_trace.h"

RAS1_DEFINE_UNIT("YIXFWK");

// The lock's lines, all marked "!!! - ".
#define LOCK_TRACE(function, message, ...) \
  YIXFWK_TRACE("yixStorageLock::" function, "!!! - " message __VA_OPT__(, ) __VA_ARGS__)
#define LOCK_STATE(function) \
  LOCK_TRACE(function, "m_WriteActive is [%x], m_ReadActive is [%d]", writeActive_, readActive_)

yixStorageLock::yixStorageLock() {
  if (pthread_mutex_init(&mutex_, nullptr) != 0) return;
  if (pthread_cond_init(&readCondition_, nullptr) != 0) {
    pthread_mutex_destroy(&mutex_);
    return;
  }
  if (pthread_cond_init(&writeCondition_, nullptr) != 0) {
    pthread_cond_destroy(&readCondition_);
    pthread_mutex_destroy(&mutex_);
    return;
  }
  // Set last, so a lock whose setup failed part way is refused by the other methods with EINVAL or
  // -1.
  valid_ = kValid;
}

yixStorageLock::~yixStorageLock() {
  if (valid_ != kValid || pthread_mutex_lock(&mutex_) != 0) return;
  // A lock still held or waited on is left intact, because destroying a mutex or condition in use
  // is undefined.
  if (readActive_ > 0 || writeActive_ != 0 || readersWaiting_ > 0 || writersWaiting_ > 0) {
    pthread_mutex_unlock(&mutex_);
    return;
  }
  valid_ = 0;
  pthread_mutex_unlock(&mutex_);
  pthread_mutex_destroy(&mutex_);
  pthread_cond_destroy(&readCondition_);
  pthread_cond_destroy(&writeCondition_);
}

// Must be called with the mutex held; it takes back the waiter's count, which would otherwise keep
// writers waiting.
void yixStorageLock::readcleanup() {
  --readersWaiting_;
  pthread_mutex_unlock(&mutex_);
}

void yixStorageLock::writecleanup() {
  --writersWaiting_;
  pthread_mutex_unlock(&mutex_);
}

int yixStorageLock::readlock() {
  if (valid_ != kValid) return EINVAL;
  int rc = pthread_mutex_lock(&mutex_);
  if (rc != 0) return rc;
  LOCK_STATE("readlock");
  if (writeActive_ != 0) {
    ++readersWaiting_;
    // Tested again after each wake-up, as a wait may end without a signal or another writer may
    // have got in first.
    while (writeActive_ != 0) {
      LOCK_TRACE("readlock", "waiting for write unlock; m_WriteActive is [%x]", writeActive_);
      rc = pthread_cond_wait(&readCondition_, &mutex_);
      if (rc != 0) {
        readcleanup();
        return rc;
      }
    }
    --readersWaiting_;
  }
  ++readActive_;
  return pthread_mutex_unlock(&mutex_);
}

int yixStorageLock::readunlock() {
  if (valid_ != kValid) return EINVAL;
  int rc = pthread_mutex_lock(&mutex_);
  if (rc != 0) return rc;
  LOCK_STATE("readunlock");
  // With two readers the first unlock leaves 1 and signals nobody; the second reaches 0 and wakes
  // a writer. A surplus unlock does not push the count below 0.
  if (readActive_ > 0 && --readActive_ == 0 && writersWaiting_ > 0) {
    LOCK_TRACE("readunlock", "signal write");
    rc = pthread_cond_signal(&writeCondition_);
  }
  int unlocked = pthread_mutex_unlock(&mutex_);
  return unlocked != 0 ? unlocked : rc;
}

int yixStorageLock::writelock(HPYL owner) {
  if (valid_ != kValid) return EINVAL;
  int rc = pthread_mutex_lock(&mutex_);
  if (rc != 0) return rc;
  LOCK_STATE("writelock");
  LOCK_TRACE("writelock", "my HPYL is [%x]", owner);
  // The owner may lock again, but no depth is counted: one writeunlock undoes any number of these
  // calls. Owner must not be 0, which means no writer.
  if (writeActive_ == owner || (writeActive_ == 0 && readActive_ < 1)) {
    writeActive_ = owner;
    return pthread_mutex_unlock(&mutex_);
  }
  ++writersWaiting_;
  // Readers woken by the last unlock but not yet inside go first.
  while (writeActive_ != 0 || readActive_ > 0 || readersWaiting_ > 0) {
    LOCK_TRACE("writelock", "waiting for unlock; m_WriteActive is [%x]; m_iReadActive is [%d]",
               writeActive_, readActive_);
    rc = pthread_cond_wait(&writeCondition_, &mutex_);
    if (rc != 0) {
      writecleanup();
      return rc;
    }
  }
  --writersWaiting_;
  writeActive_ = owner;
  return pthread_mutex_unlock(&mutex_);
}

int yixStorageLock::writeunlock(HPYL owner) {
  if (valid_ != kValid) return EINVAL;
  int rc = pthread_mutex_lock(&mutex_);
  if (rc != 0) return rc;
  LOCK_STATE("writeunlock");
  LOCK_TRACE("writeunlock", "my HPYL is [%x]", owner);
  // Not an error: callers that may not hold the lock get 0 and the real owner keeps it.
  if (owner != writeActive_) {
    LOCK_TRACE("writeunlock", "exit without unlocking");
    return pthread_mutex_unlock(&mutex_);
  }
  writeActive_ = 0;
  if (readersWaiting_ > 0) {
    LOCK_TRACE("writeunlock", "signal read");
    // All readers may enter together, so all are woken; a writer enters alone, so one signal is
    // enough below.
    rc = pthread_cond_broadcast(&readCondition_);
  } else if (writersWaiting_ > 0) {
    LOCK_TRACE("writeunlock", "signal write");
    rc = pthread_cond_signal(&writeCondition_);
  }
  if (rc != 0) {
    pthread_mutex_unlock(&mutex_);
    return rc;
  }
  return pthread_mutex_unlock(&mutex_);
}

template <typename Read>
int yixStorageLock::counter(Read read) {
  // Here -1 means the lock could not be read, as the counters themselves do not go negative.
  if (valid_ != kValid || pthread_mutex_lock(&mutex_) != 0) return -1;
  int value = read();
  pthread_mutex_unlock(&mutex_);
  return value;
}

int yixStorageLock::readActive() {
  return counter([this] { return readActive_; });
}

HPYL yixStorageLock::writeActive() {
  // The handle travels through an int, so a failed read comes back as -1 cast to HPYL, not as 0.
  return static_cast<HPYL>(counter([this] { return static_cast<int>(writeActive_); }));
}

int yixStorageLock::readersWaiting() {
  return counter([this] { return readersWaiting_; });
}

int yixStorageLock::writersWaiting() {
  return counter([this] { return writersWaiting_; });
}
