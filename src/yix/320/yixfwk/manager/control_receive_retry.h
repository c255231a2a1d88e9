// A control receive that failed with a messaging error: the error analysis
// reports it and decides whether the dialogue tries again.
#pragma once

#include <chrono>
#include <functional>

#include "pyl/pyl.h"

class yixUserIFData;

namespace yixfwk {

enum class ReceiveRetry { Again, Restart, Stopped };

// Reports the failed "MgrReceiveRequest" and, where the analysis lets the
// dialogue go on, waits once before attempt `attempt` (counted from 1):
// the connector's error options' delay for it, 10 s without options.
// `wait` waits it out and answers false when a stop ended it.
ReceiveRetry retryFailedReceive(HPYL connection, yixUserIFData* connector, int attempt,
                                const std::function<bool(std::chrono::milliseconds)>& wait);

}  // namespace yixfwk
