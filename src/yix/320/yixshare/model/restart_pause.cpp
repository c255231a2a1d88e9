#include "yixshr/yix_restart_pause.h"

#include <algorithm>
#include <cstdint>

#include "oslayer/wait_cancel.h"

std::chrono::milliseconds yixRestartPause::after(std::chrono::milliseconds run) {
  if (run >= kLastingRun) {
    next_ = kFirst;
    return std::chrono::milliseconds{0};
  }
  const std::chrono::milliseconds pause = next_;
  next_ = std::clamp(next_ * 2, kFirst, kLongest);
  return pause;
}

bool yixWaitOutPause(std::chrono::milliseconds pause, const bool* stopRequest) {
  using Clock = std::chrono::steady_clock;
  // A handler cannot wake a condition safely, but it raises the process's
  // wait cancel after the flag: the pause sleeps until a cancel comes (one
  // that another wait raised and lowered only has it look once). A flag
  // raised with no cancel is seen within a look.
  constexpr std::chrono::milliseconds kLook{1000};
  const Clock::time_point end = Clock::now() + pause;
  for (;;) {
    // Read before the look at the flag: a cancel after the look moves it.
    const uint32_t cancels = osl::cancelsRaised();
    // Read as an atomic: the handler may run on any thread of the process.
    if (stopRequest && __atomic_load_n(stopRequest, __ATOMIC_ACQUIRE)) return false;
    const Clock::time_point now = Clock::now();
    if (now >= end) return true;
    const auto slice =
        std::chrono::ceil<std::chrono::microseconds>(std::min<Clock::duration>(end - now, kLook));
    osl::sleepUntilCancelAfter(cancels, slice.count());
  }
}
