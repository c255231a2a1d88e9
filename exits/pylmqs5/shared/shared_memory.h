// Memory that the processes of a queue manager map from a file: its locks
// are robust process-shared mutexes, so a holder that dies frees them.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <string>

namespace mqs {

void initRobustMutex(pthread_mutex_t* mutex);
// Both true when the last holder died holding the lock (what it guarded
// may be half changed).
bool lockRobust(pthread_mutex_t* mutex);
// The locks here are held briefly. A taker that finds one held tries again
// for about `spinMicros` before it sleeps: handing a lock to a sleeper
// costs a wake-up and the sleeper's scheduling, while every other taker
// waits.
bool lockRobustSoon(pthread_mutex_t* mutex, int64_t spinMicros);

// Throws QmgrError: "Cannot <what> <path>: <error>".
[[noreturn]] void failFile(const std::string& path, const char* what, int error);

}  // namespace mqs
