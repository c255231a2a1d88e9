// Which control requests the running connector cannot carry out.
#include "manager/control_server.h"

#include <string>

#include "roles/dispatcher_settings.h"
#include "yixfw320/yix_dispatcher.h"

namespace yixfwk {

namespace {

bool namesComponent(int32_t code) { return code >= YIXS_SERVER_FIRST && code < YIXS_RUN_GARBAGE; }

// Start, stop, pause, continue.
int32_t stepOf(int32_t code) { return (code - YIXS_SERVER_FIRST) % 4; }

// The pause and continue of a server, client or plug-in.
bool needsRunningComponent(int32_t code) {
  return namesComponent(code) && (stepOf(code) == 2 || stepOf(code) == 3);
}

bool startsComponent(int32_t code) { return namesComponent(code) && stepOf(code) == 0; }

bool stopsComponent(int32_t code) { return namesComponent(code) && stepOf(code) == 1; }

// 0 server, 1 client, 2 plug-in.
int kindOf(int32_t code) {
  if (code >= YIXS_PLUGIN_FIRST) return 2;
  return code >= YIXS_CLIENT_FIRST ? 1 : 0;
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
  static const char* const words[] = {"Server", "Client", "Plug-in"};
  return words[kindOf(code)];
}

KString notRunning(int32_t code, const char* component, const char* dispatcherName) {
  KString why;
  why.Printf("%s [%s] of dispatcher [%s] is not running.", kindWord(code), component,
             dispatcherName);
  return why;
}

}  // namespace

KString ControlServer::cannotCarryOut(const yixDispatcherConfig& dispatcher, int32_t actionCode) {
  KString why;
  const char* dispatcherName = static_cast<const char*>(dispatcher.getName());
  const KString* name = getAction()->componentName;
  const char* component = name ? static_cast<const char*>(*name) : "";
  // The dispatcher would only report the start of a running component it
  // refuses, after the tool was told it was done. A start it cannot judge
  // now (it is busy with components, or one is stopping) goes to it.
  yixDispatcher* running = dispatcher.getDispatcher();
  // A pause or continue would take its stop's budget away; a start waits
  // for its end and starts it again (see yixManager::act).
  if (needsRunningDispatcher(actionCode) && running && running->ends()) {
    // One whose thread has ended is stopped, as the tools show it, though
    // the manager has not taken it away yet.
    why.Printf(
        running->finished() ? "Dispatcher [%s] is not running." : "Dispatcher [%s] is stopping.",
        dispatcherName);
    return why;
  }
  if (startsComponent(actionCode) && running && running->runsNamed(kindOf(actionCode), component)) {
    why.Printf("%s [%s] of dispatcher [%s] is already running.", kindWord(actionCode), component,
               dispatcherName);
    return why;
  }
  // A running dispatcher would only report the stop of a component that
  // has ended as invalid, after the tool was told it was done.
  if (stopsComponent(actionCode) && running && !running->ends() &&
      running->endedNamed(kindOf(actionCode), component))
    return notRunning(actionCode, component, dispatcherName);
  // One that would end as soon as it had started is not started.
  if (!running && (actionCode == YIXS_START_DISPATCHER || startsComponent(actionCode))) {
    const std::string cannot = whyCannotRun(dispatcher);
    if (!cannot.empty()) {
      why.Printf("Dispatcher [%s] cannot run: %s.", dispatcherName, cannot.c_str());
      return why;
    }
  }
  if (!needsRunningDispatcher(actionCode)) return why;
  if (!dispatcher.getDispatcher()) {
    why.Printf("Dispatcher [%s] is not running.", dispatcherName);
    return why;
  }
  if (!needsRunningComponent(actionCode)) return why;
  // A component stopped by name stays stopped in a running dispatcher,
  // which would only report the pause or continue it cannot pass on; one
  // still ending after its stop by name it leaves alone.
  const yixUserIFData* element = componentOf(dispatcher, actionCode, component);
  if ((element && element->GetState() == yixStateStop) ||
      running->stopsNamed(kindOf(actionCode), component))
    return notRunning(actionCode, component, dispatcherName);
  return why;
}

}  // namespace yixfwk
