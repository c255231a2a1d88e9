// Waiting a bounded time for an exclusive flock that another process may
// hold for long.
#pragma once

#include <chrono>

#include "oslayer_export.h"

namespace osl {

// Takes an exclusive flock on fd, waiting at most `bound` for its holder.
// A blocking flock cannot honour a bound without a timer signal, which a
// library must not take from its process; so the wait tries again after
// sleeps that start at 1 ms and double up to 100 ms: a short holder is
// followed at once, a long one wakes the waiter ten times a second. True
// once taken; false with errno set (EWOULDBLOCK when the bound passed).
OSLAYER_EXPORT bool lockExclusiveWithin(int fd, std::chrono::milliseconds bound);

}  // namespace osl
