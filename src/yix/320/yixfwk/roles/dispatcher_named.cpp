// What the manager's thread may learn of the dispatcher's named components:
// they belong to the dispatcher thread, which changes them only while it
// routes an event, so the answer is sure only while it routes none and
// none that would change them waits in its queue.
#include "dispatcher_lookup.h"
#include "yixfw320/yix_dispatcher.h"

namespace {

// Events whose routing starts, stops, ends or destroys a component.
bool changesComponents(int32_t type) {
  switch (type) {
    case 41:
    case 42:
    case 43:
    case 45:
    case 46:
    case 47:
    case 48:
    case -48:
    case 49:
    case 50:
    case 51:
      return true;
    default:
      return false;
  }
}

// The element of the named component, there or not.
const yixUserIFData* configuredComponent(const yixDispatcherConfig& config, int kind,
                                         const KString& name) {
  if (kind == 0) return yixfwk::serverConfig(config, &name);
  if (kind == 1) return yixfwk::clientConfig(config, &name);
  return yixfwk::synchronizerConfig(config, &name);
}

// The element of the named component when its object is there.
const yixUserIFData* presentComponent(const yixDispatcherConfig& config, int kind,
                                      const KString& name) {
  if (kind == 0) {
    yixServerConfig* server = yixfwk::serverConfig(config, &name);
    return server && server->getServer() ? server : nullptr;
  }
  if (kind == 1) {
    yixClientConfig* client = yixfwk::clientConfig(config, &name);
    return client && client->getClient() ? client : nullptr;
  }
  yixSynchronizerConfig* sync = yixfwk::synchronizerConfig(config, &name);
  return sync && sync->getSynchronizer() ? sync : nullptr;
}

}  // namespace

void yixDispatcher::settle(bool settled) {
  std::lock_guard<std::mutex> lock(mutex_);
  settled_ = settled;
}

bool yixDispatcher::componentsSettled(int kind, const char* name) const {
  if (!accepting_ || !settled_ || routing_) return false;
  if (dispatchState_ != kRunning && dispatchState_ != kPaused) return false;
  for (const auto& queued : queue_)
    if (changesComponents(queued->type)) return false;
  return stoppingByName_.count({kind, name}) == 0;
}

bool yixDispatcher::runsNamed(int kind, const char* name) {
  if (!name || !*name || kind < 0 || kind > 2) return false;
  const KString key(name);
  std::lock_guard<std::mutex> lock(mutex_);
  if (!componentsSettled(kind, name)) return false;
  const yixUserIFData* element = presentComponent(*config_, kind, key);
  // An ended component says so before its end is routed.
  return element && element->GetState() != yixStateStop;
}

bool yixDispatcher::endedNamed(int kind, const char* name) {
  if (!name || !*name || kind < 0 || kind > 2) return false;
  const KString key(name);
  std::lock_guard<std::mutex> lock(mutex_);
  return componentsSettled(kind, name) && configuredComponent(*config_, kind, key) &&
         !presentComponent(*config_, kind, key);
}

bool yixDispatcher::stopsNamed(int kind, const char* name) {
  if (!name || !*name || kind < 0 || kind > 2) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return !routing_ && stoppingByName_.count({kind, name}) != 0;
}

bool yixDispatcher::startAskedDuringEnd() {
  std::lock_guard<std::mutex> lock(mutex_);
  return startAskedDuringEnd_;
}

bool yixDispatcher::ends() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopsIn(dispatchState_)) return true;
  }
  // Ended, and not yet taken away by the manager.
  return finished();
}
