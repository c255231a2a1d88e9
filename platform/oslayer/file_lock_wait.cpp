#include "oslayer/file_lock_wait.h"

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace osl {

bool lockExclusiveWithin(int fd, std::chrono::milliseconds bound) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kLongestPause = std::chrono::milliseconds(100);
  const auto until = Clock::now() + bound;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    const auto now = Clock::now();
    if (now >= until) {
      errno = EWOULDBLOCK;
      return false;
    }
    // The last pause ends at the bound, where one more try is made.
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, until - now));
    pause = std::min(pause * 2, kLongestPause);
  }
}

}  // namespace osl
