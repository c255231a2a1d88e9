/*
 * Alternates start and stop on one manager until a start returns 0, a stop fails or the wait
 * returns false.
 */
#include "restart.h"

#include <algorithm>
#include <cstdio>

#include "yixfw320/yix_manager.h"
#include "yixshr/yix_restart_pause.h"

namespace yixitfce {

RestartResult startAgain(yixManager& manager, const RestartWait& wait) {
  // Kept across rounds, so later pauses can grow.
  yixRestartPause pauses;
  for (;;) {
    if (manager.start() == 0) return RestartResult::Started;
    // What the failed start began (dispatchers, its started report) ends
    // before the pause.
    if (manager.stop() != 0) return RestartResult::StopFailed;
    // The floor keeps a shorter pause from being used.
    const std::chrono::milliseconds pause =
        std::max(pauses.after(std::chrono::milliseconds{0}), yixRestartPause::kFirst);
    // Rounds up to whole seconds: 1500 ms prints 2.
    std::printf("The connector did not start again; it tries again in %lld s.\n",
                static_cast<long long>((pause.count() + 999) / 1000));
    std::fflush(stdout);
    if (!wait(pause)) return RestartResult::Stopped;
  }
}

}  // namespace yixitfce
