#include <string>

#include "component_routing.h"
#include "pyl/pyl.h"
#include "yixfw320/yix_component.h"
#include "yixfw320/yix_fwk_report.h"

namespace {

constexpr uint32_t kInternal = 0x8000000C;

int combineStops(int a, int b) {
  if (a == -1 || b == -1) return -1;
  return (a != 0 || b != 0) ? -5 : 0;
}

}  // namespace

yixComponent::yixComponent(yixTriggerable* dispatcher, const char* whose)
    : dispatcher_(dispatcher) {
  if (!dispatcher)
    yixfwk::reportFrameworkError(kInternal,
                                 (std::string("Unexpected NULL dispatcher for ") + whose).c_str());
}

yixComponent::~yixComponent() = default;

yixVelaComponent::yixVelaComponent(yixUserIFStats* config, yixTriggerable* dispatcher,
                                   const char* whose)
    : yixComponent(dispatcher, whose), config_(config) {}

const KString* yixVelaComponent::getName() { return &config_->getName(); }

void yixComponent::addCounters(yixUserIFStats& config, int* flowed, int* suppressed) {
  for (; *flowed > 0; --*flowed) config.incMsgsFlowed();
  for (; *suppressed > 0; --*suppressed) config.incMsgsSuppressed();
  *flowed = 0;
  *suppressed = 0;
}

void yixVelaComponent::updateMessageCounters(int* flowed, int* suppressed) {
  addCounters(*config_, flowed, suppressed);
}

int yixVelaComponent::notifyDispatcher(yixTriggerEvent* event) {
  if (!dispatcher_) {
    std::string text = "Unexpected NULL dispatcher for Vela component ";
    text += static_cast<const char*>(config_->getName());
    yixfwk::reportFrameworkError(kInternal, text.c_str());
    return -1;
  }
  return dispatcher_->event(event, false);
}

int yixVelaComponent::deregisterWith(int32_t kind) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (deregistered_ == 0) {
      deregistered_ = 1;
      config_->SetState(yixStateStop);
      // Alone, the other thread would go on half a component (a client
      // sending work whose answers nobody takes): unless a shutdown ends
      // both already, it is asked to finish its transaction and end too, so
      // the dispatcher hears of the end. Asked under the mutex, which the
      // destruction takes before the threads go; the calling thread's own
      // role refuses the ask. Not while the connector stops (its waits are
      // cancelled): the plug-ins still finish through the other thread, and
      // the dispatcher ends every component after them.
      if (!shuttingDown_ && !pylWaitsCancelled())
        for (yixTriggerable* role : {roleA(), roleB()})
          if (role) role->end(true);
      return 0;
    }
    if (deregistered_ != 1) return 0;
    deregistered_ = 2;
  }
  // Posted outside the component's mutex: from here the dispatcher may
  // destroy the component, so nothing of it is touched afterwards.
  auto* ended = new yixComponentEvent;
  ended->type = kind;
  ended->component = this;
  int rc = notifyDispatcher(ended);
  if (rc != 0) delete ended;
  return rc;
}

void yixVelaComponent::startRoles(yixTriggerable& first, yixTriggerable& second) {
  if (first.start(this) != 0) return;
  if (second.start(this) != 0) return;
  running_ = true;
  config_->SetState(yixStateRun);
}

int yixVelaComponent::routeToBoth(yixTriggerEvent* event, yixTriggerable& first,
                                  yixTriggerable& second, yixState state) {
  auto* plain = new yixTriggerEvent;
  plain->type = event->type;
  if (first.event(plain, false) != 0) delete plain;
  int rc = second.event(event, false);
  // One that has ended stays stopped: a pause or continue of its
  // dispatcher before its end is routed would show it suspended or running.
  std::lock_guard<std::mutex> lock(mutex_);
  if (deregistered_ == 0) config_->SetState(state);
  return rc;
}

int yixVelaComponent::shutdown(bool orderly) {
  yixTriggerable* a = roleA();
  yixTriggerable* b = roleB();
  if (!a || !b) return -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    shuttingDown_ = true;
  }
  // An orderly stop lets a thread finish the transaction it is in; a thread
  // that has ended already answers non-zero.
  return combineStops(a->end(orderly), b->end(orderly));
}

void yixVelaComponent::joinRoles(std::unique_ptr<yixTriggerable>& a,
                                 std::unique_ptr<yixTriggerable>& b) {
  // A component being destroyed posts no ended event: it would name a
  // component that is gone.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    deregistered_ = 2;
  }
  // A thread still running, or still finishing its transaction after an
  // orderly stop, is forced; the join below waits for it.
  for (auto* role : {a.get(), b.get()})
    if (role) role->forceEnd();
  a.reset();
  b.reset();
}

namespace yixfwk {

void reportNoElement(const char* whose, const KString& name) {
  reportFrameworkError(0x80000044, whose, static_cast<const char*>(name));
}

}  // namespace yixfwk
