// Which control requests a stopped dispatcher cannot carry out.
#include "manager/control_server.h"

namespace yixfwk {

namespace {

// Pause and continue act on a running dispatcher only. A start starts the
// whole dispatcher, and a stop finds what it asks for already done.
bool needsRunningDispatcher(int32_t code) {
  if (code == YIXS_PAUSE_DISPATCHER || code == YIXS_CONTINUE_DISPATCHER) return true;
  if (code < YIXS_SERVER_FIRST || code >= YIXS_RUN_GARBAGE) return false;
  const int32_t step = (code - YIXS_SERVER_FIRST) % 4;  // start, stop, pause, continue
  return step == 2 || step == 3;
}

}  // namespace

KString ControlServer::cannotCarryOut(const yixDispatcherConfig& dispatcher, int32_t actionCode) {
  KString why;
  if (needsRunningDispatcher(actionCode) && !dispatcher.getDispatcher())
    why.Printf("Dispatcher [%s] is not running.", static_cast<const char*>(dispatcher.getName()));
  return why;
}

}  // namespace yixfwk
