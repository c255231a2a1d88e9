// Locks in memory that several processes map from a file: robust
// process-shared mutexes, so a holder that dies frees them.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "oslayer_export.h"

namespace osl {

// How a take went. ownerDied: the last holder died holding the lock (what
// it guarded may be half changed); the lock is now held and consistent.
// error: the lock was not taken (the mutex call's error number).
struct RobustTake {
  bool ownerDied = false;
  int error = 0;
};

OSLAYER_EXPORT void initRobustMutex(pthread_mutex_t* mutex);
OSLAYER_EXPORT RobustTake lockRobust(pthread_mutex_t* mutex);
// A take that does not wait: error EBUSY while another holds the lock.
OSLAYER_EXPORT RobustTake tryLockRobust(pthread_mutex_t* mutex);
// For locks held briefly: a taker that finds one held tries again for about
// `spinMicros` before it sleeps. Handing a lock to a sleeper costs a
// wake-up and the sleeper's scheduling, while every other taker waits.
OSLAYER_EXPORT RobustTake lockRobustSoon(pthread_mutex_t* mutex, int64_t spinMicros);

}  // namespace osl
