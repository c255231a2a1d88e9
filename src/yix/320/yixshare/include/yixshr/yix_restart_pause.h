// How long a connector whose dispatchers all ended by themselves, or whose
// restart did not start, waits before it starts again. A plug-in that can
// never be created ends its dispatcher at once after every start: without a
// pause the connector restarts in a loop that burns a CPU and floods its
// log.
#pragma once

#include <chrono>

#include "yixshr_export.h"

class YIXSHR_EXPORT yixRestartPause {
 public:
  // A run at least this long was not a failing start: its restart is
  // prompt and the pauses begin again from the shortest.
  static constexpr std::chrono::milliseconds kLastingRun{60000};
  static constexpr std::chrono::milliseconds kFirst{1000};
  static constexpr std::chrono::milliseconds kLongest{60000};

  // The pause before the restart that ends a run of this length: none
  // after a lasting run and for the first short one, then kFirst,
  // doubling with each short run up to kLongest.
  std::chrono::milliseconds after(std::chrono::milliseconds run);

 private:
  std::chrono::milliseconds next_{0};
};

// Waits out a restart's pause with no control dialogue to serve: false as
// soon as *stopRequest is raised (a stop signal's handler raises it, with
// an atomic store, on whichever thread it runs, then raises the process's
// wait cancel, pylCancelWaits, which wakes the pause; a flag raised alone
// is seen within a second), true once the pause is over. Asleep meanwhile.
YIXSHR_EXPORT bool yixWaitOutPause(std::chrono::milliseconds pause, const bool* stopRequest);
