#include "shared/shared_memory.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "file_store/sql.h"
#include "pylxtra/pyl_error_codes.h"

namespace mqs {
namespace {

int64_t monotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

// A holder that died leaves the lock to the next taker.
bool tookRobust(pthread_mutex_t* mutex, int rc) {
  if (rc == EOWNERDEAD) {
    pthread_mutex_consistent(mutex);
    return true;
  }
  if (rc != 0)
    throw QmgrError(PYLRC_RESOURCE_PROBLEM,
                    std::string("Cannot take the queue manager's lock: ") + std::strerror(rc));
  return false;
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

bool lockRobust(pthread_mutex_t* mutex) { return tookRobust(mutex, pthread_mutex_lock(mutex)); }

bool lockRobustSoon(pthread_mutex_t* mutex, int64_t spinMicros) {
  const int64_t until = monotonicMicros() + spinMicros;
  do {
    const int rc = pthread_mutex_trylock(mutex);
    if (rc != EBUSY) return tookRobust(mutex, rc);
  } while (monotonicMicros() < until);
  return lockRobust(mutex);
}

void failFile(const std::string& path, const char* what, int error) {
  throw QmgrError(PYLRC_TRANSPORT_FAILURE,
                  std::string("Cannot ") + what + " " + path + ": " + std::strerror(error));
}

}  // namespace mqs
