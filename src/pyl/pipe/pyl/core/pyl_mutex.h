// Recursive mutexes of the core and the scoped wait that records the
// mutex failures every caller reports alike.
#pragma once

#include <pthread.h>

namespace pyl {

// A recursive mutex in plain memory (thread contexts are zero-filled
// records). init() before use; destroy() only for mutexes that die.
struct PylMutex {
  pthread_mutex_t native;

  // 0, or the system error.
  int init();
  int wait() { return pthread_mutex_lock(&native); }
  int release() { return pthread_mutex_unlock(&native); }
  void destroy();
};

// Records a failed wait or release of a mutex (the position says which).
void recordMutexFailure(int error, int position);

// Positions of the mutex failures.
inline constexpr int PYL_POS_MUTEX_WAIT = 1003;
inline constexpr int PYL_POS_MUTEX_RELEASE = 1004;

// Waits for the mutex on construction, releases it on destruction. A failed
// wait or release is recorded as PYLRC_MUTEX_FAILURE; after a failed wait
// held() is false and the caller stops. Inline: every block allocation and
// release of a request takes one, and only a failure leaves the caller.
class ScopedMutexWait {
 public:
  explicit ScopedMutexWait(PylMutex& mutex) : ScopedMutexWait(mutex, true) {}
  // Takes no mutex when take is false (a context being terminated).
  ScopedMutexWait(PylMutex& mutex, bool take) : mutex_(mutex) {
    if (!take) {
      ok_ = true;
      return;
    }
    if (const int rc = mutex_.wait(); rc != 0) [[unlikely]] {
      recordMutexFailure(rc, PYL_POS_MUTEX_WAIT);
      return;
    }
    taken_ = ok_ = true;
  }
  ~ScopedMutexWait() {
    if (!taken_) return;
    if (const int rc = mutex_.release(); rc != 0) [[unlikely]]
      recordMutexFailure(rc, PYL_POS_MUTEX_RELEASE);
  }
  ScopedMutexWait(const ScopedMutexWait&) = delete;
  ScopedMutexWait& operator=(const ScopedMutexWait&) = delete;

  bool held() const { return ok_; }

 private:
  PylMutex& mutex_;
  bool taken_ = false;
  bool ok_ = false;
};

}  // namespace pyl
