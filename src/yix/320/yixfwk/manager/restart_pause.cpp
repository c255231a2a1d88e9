/*
 * Gives the pause before a restart: none after a lasting run, doubling between two bounds after
 * consecutive short ones.
 */
#include "manager/restart_pause.h"

#include <algorithm>

namespace yixfwk {

std::chrono::milliseconds RestartPause::after(std::chrono::milliseconds run) {
  if (run >= kLastingRun) {
    next_ = kFirst;
    return std::chrono::milliseconds{0};
  }
  const std::chrono::milliseconds pause = next_;
  next_ = std::clamp(next_ * 2, kFirst, kLongest);
  return pause;
}

}  // namespace yixfwk
