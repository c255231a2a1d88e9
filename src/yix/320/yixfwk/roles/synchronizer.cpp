/*
 * Ties a synchronizer to its configuration element, which supplies its name and counters, and to
 * the dispatcher that receives its events.
 */
#include "yixfw320/yix_synchronizer.h"

#include <string>

#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_fwk_report.h"

yixSynchronizer::yixSynchronizer(yixSynchronizerConfig* config, yixDispatcher* dispatcher)
    : yixComponent(dispatcher, "synchronizer"),
      yixTriggerable(0),
      config_(config),
      owner_(dispatcher) {}

yixSynchronizer::~yixSynchronizer() { joinWorker(); }

// Hands out the address of the element's own name, which stays the same between calls, as
// yixIdentityOf needs.
const KString* yixSynchronizer::getName() { return &config_->getName(); }

void yixSynchronizer::updateMessageCounters(int* flowed, int* suppressed) {
  addCounters(*config_, flowed, suppressed);
}

// Without a dispatcher the event is reported as undeliverable and -1 returned.
int yixSynchronizer::notifyDispatcher(yixTriggerEvent* event) {
  if (!owner_) {
    std::string text = "Unexpected NULL dispatcher for synchronizer ";
    text += static_cast<const char*>(config_->getName());
    yixfwk::reportFrameworkError(0x8000000C, text.c_str());
    return -1;
  }
  return owner_->event(event, false);
}
