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
  int wait();
  int release();
  void destroy();
};

// Positions of the mutex failures.
inline constexpr int PYL_POS_MUTEX_WAIT = 1003;
inline constexpr int PYL_POS_MUTEX_RELEASE = 1004;

// Waits for the mutex on construction, releases it on destruction. A failed
// wait or release is recorded as PYLRC_MUTEX_FAILURE; after a failed wait
// held() is false and the caller stops.
class ScopedMutexWait {
 public:
  explicit ScopedMutexWait(PylMutex& mutex);
  // Takes no mutex when take is false (a context being terminated).
  ScopedMutexWait(PylMutex& mutex, bool take);
  ~ScopedMutexWait();
  ScopedMutexWait(const ScopedMutexWait&) = delete;
  ScopedMutexWait& operator=(const ScopedMutexWait&) = delete;

  bool held() const { return ok_; }

 private:
  PylMutex& mutex_;
  bool taken_ = false;
  bool ok_ = false;
};

}  // namespace pyl
