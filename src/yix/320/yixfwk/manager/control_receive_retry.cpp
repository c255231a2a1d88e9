#include "manager/control_receive_retry.h"

#include "yixfw320/yix_except.h"

namespace yixfwk {

namespace {

// The analysis sets the connector's status text and would wait the
// options' first delay; the dialogue waits for the attempt itself, once.
class WaitedByTheDialogue : public yixExceptionCounter {
 public:
  std::chrono::milliseconds retryPause(yixUserIFData*, const char*, uint32_t) override {
    return {};
  }
};

}  // namespace

ReceiveRetry retryFailedReceive(HPYL connection, yixUserIFData* connector, int attempt,
                                const std::function<bool(std::chrono::milliseconds)>& wait) {
  WaitedByTheDialogue analysis;
  if (yixExcept::instance().vela(connection, "MgrReceiveRequest", 17, 0, nullptr, &analysis,
                                 connector) == -3)
    return ReceiveRetry::Restart;
  return wait(yixRetryDelay(connector, attempt)) ? ReceiveRetry::Again : ReceiveRetry::Stopped;
}

}  // namespace yixfwk
