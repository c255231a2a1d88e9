// Thrown by a framework thread that stops itself and caught by its start
// routine, so the thread ends by ordinary unwinding. Code that catches
// everything on a framework thread lets it pass.
#pragma once

namespace yixfwk {

struct ThreadStopped {};

}  // namespace yixfwk
