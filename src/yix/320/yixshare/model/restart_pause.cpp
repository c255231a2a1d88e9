#include "yixshr/yix_restart_pause.h"

#include <algorithm>
#include <thread>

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
  // A handler cannot wake a sleeper safely: the flag is looked at in short
  // slices, so a stop is taken within one.
  constexpr std::chrono::milliseconds kSlice{100};
  const Clock::time_point end = Clock::now() + pause;
  for (;;) {
    // Read as an atomic: the handler may run on any thread of the process.
    if (stopRequest && __atomic_load_n(stopRequest, __ATOMIC_ACQUIRE)) return false;
    const Clock::time_point now = Clock::now();
    if (now >= end) return true;
    std::this_thread::sleep_for(std::min<Clock::duration>(end - now, kSlice));
  }
}
