#include "oslayer/robust_mutex.h"

#include <cerrno>
#include <ctime>

#include "oslayer/spin_wait.h"

namespace osl {
namespace {

// A try of a held lock only reads its word, and the clock costs about as
// much: read the clock once every few tries, and not at all when the
// first try takes the lock.
constexpr int kTriesPerClockRead = 16;

int64_t monotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

// A holder that died leaves the lock to the next taker.
RobustTake tookRobust(pthread_mutex_t* mutex, int rc) {
  if (rc == EOWNERDEAD) {
    pthread_mutex_consistent(mutex);
    return {true, 0};
  }
  return {false, rc};
}

}  // namespace

void initRobustMutex(pthread_mutex_t* mutex) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

RobustTake lockRobust(pthread_mutex_t* mutex) {
  return tookRobust(mutex, pthread_mutex_lock(mutex));
}

RobustTake tryLockRobust(pthread_mutex_t* mutex) {
  return tookRobust(mutex, pthread_mutex_trylock(mutex));
}

RobustTake lockRobustSoon(pthread_mutex_t* mutex, int64_t spinMicros) {
  if (const RobustTake take = tryLockRobust(mutex); take.error != EBUSY) return take;
  const int64_t until = monotonicMicros() + spinMicros;
  while (monotonicMicros() < until) {
    for (int i = 0; i < kTriesPerClockRead; ++i) {
      cpuRelax();
      if (const RobustTake take = tryLockRobust(mutex); take.error != EBUSY) return take;
    }
  }
  return lockRobust(mutex);
}

}  // namespace osl
