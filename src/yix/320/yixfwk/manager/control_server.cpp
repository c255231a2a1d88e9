// Which control requests the running connector cannot carry out.
#include "manager/control_server.h"

namespace yixfwk {

namespace {

// The pause and continue of a server, client or plug-in.
bool needsRunningComponent(int32_t code) {
  if (code < YIXS_SERVER_FIRST || code >= YIXS_RUN_GARBAGE) return false;
  const int32_t step = (code - YIXS_SERVER_FIRST) % 4;  // start, stop, pause, continue
  return step == 2 || step == 3;
}

// Pause and continue act on a running dispatcher only. A start starts the
// whole dispatcher, and a stop finds what it asks for already done.
bool needsRunningDispatcher(int32_t code) {
  if (code == YIXS_PAUSE_DISPATCHER || code == YIXS_CONTINUE_DISPATCHER) return true;
  return needsRunningComponent(code);
}

// The element of the named component the code's kind selects, or null.
const yixUserIFData* componentOf(const yixDispatcherConfig& dispatcher, int32_t code,
                                 const char* name) {
  if (code >= YIXS_PLUGIN_FIRST) {
    yixSynchronizerConfig* plugIn = nullptr;
    return dispatcher.getSynchronizerConfig(name, &plugIn) ? plugIn : nullptr;
  }
  if (code >= YIXS_CLIENT_FIRST) {
    yixClientConfig* client = nullptr;
    return dispatcher.getClientConfig(name, &client) ? client : nullptr;
  }
  yixServerConfig* server = nullptr;
  return dispatcher.getServerConfig(name, &server) ? server : nullptr;
}

const char* kindWord(int32_t code) {
  if (code >= YIXS_PLUGIN_FIRST) return "Plug-in";
  return code >= YIXS_CLIENT_FIRST ? "Client" : "Server";
}

}  // namespace

KString ControlServer::cannotCarryOut(const yixDispatcherConfig& dispatcher, int32_t actionCode) {
  KString why;
  if (!needsRunningDispatcher(actionCode)) return why;
  const char* dispatcherName = static_cast<const char*>(dispatcher.getName());
  if (!dispatcher.getDispatcher()) {
    why.Printf("Dispatcher [%s] is not running.", dispatcherName);
    return why;
  }
  if (!needsRunningComponent(actionCode)) return why;
  // A component stopped by name stays stopped in a running dispatcher,
  // which would only report the pause or continue it cannot pass on.
  const KString* name = getAction()->componentName;
  const char* component = name ? static_cast<const char*>(*name) : "";
  const yixUserIFData* element = componentOf(dispatcher, actionCode, component);
  if (element && element->GetState() == yixStateStop)
    why.Printf("%s [%s] of dispatcher [%s] is not running.", kindWord(actionCode), component,
               dispatcherName);
  return why;
}

}  // namespace yixfwk
