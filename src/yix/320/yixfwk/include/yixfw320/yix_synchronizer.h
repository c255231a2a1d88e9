// A synchronizer drives one plug-in instance on a thread of its own. The
// dispatcher hands it the inbound work it accepts (evalEvent), and the
// synchronizer hands the plug-in's work back through the dispatcher. The
// plug-in shell derives the real one from this base; the dispatcher makes
// them through the creation function it is given.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "yixfw320/yix_component.h"
#include "yixfw320/yix_triggerable.h"
#include "yixfw320_export.h"
#include "yixshr/yix_config_elements.h"

class yixDispatcher;
class yixPlugInLib;

class YIXFW320_EXPORT yixSynchronizer : public yixComponent, public yixTriggerable {
 public:
  yixSynchronizer(yixSynchronizerConfig* config, yixDispatcher* dispatcher);
  ~yixSynchronizer() override;

  const KString* getName() override;
  void updateMessageCounters(int* flowed, int* suppressed) override;
  int notifyDispatcher(yixTriggerEvent* event) override;

  // Whether this synchronizer takes the event. Called on the dispatcher's
  // thread under the dispatcher's mutex: it must not call the dispatcher.
  virtual bool evalEvent(yixTriggerEvent* event) = 0;
  // The dispatcher's orderly stop: an end on request unless the
  // synchronizer finishes its hand-overs first.
  virtual int stopInOrder() { return end(true); }

  yixSynchronizerConfig* config() const { return config_; }
  yixDispatcher* owner() const { return owner_; }
  // Cleared by the dispatcher before it walks its deferred events for this
  // synchronizer and set after the walk.
  std::atomic<bool> deferredWalked{false};

 private:
  yixSynchronizerConfig* config_;
  yixDispatcher* owner_;
};

// Makes the synchronizer of a configuration; null when it cannot be made.
using yixSynchronizerFactory = std::function<std::unique_ptr<yixSynchronizer>(
    yixSynchronizerConfig* config, const KString& controlElement, int opMode,
    yixDispatcher* dispatcher, yixPlugInLib* library)>;
