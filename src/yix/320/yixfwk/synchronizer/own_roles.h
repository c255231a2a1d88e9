// The server side a Coupled or Interlocked synchronizer runs itself: an
// importer that receives requests on the synchronizer's connection and a
// reporter that puts its stored responses, both on the synchronizer's
// front of the work queue and driven on the synchronizer's thread. Their
// replies come back through this component, which keeps the last one for
// the synchronizer instead of posting it to the dispatcher.
#pragma once

#include <cstdint>
#include <memory>

#include "roles/threads/importer.h"
#include "roles/threads/reporter.h"
#include "yixfw320/yix_component.h"

class yixDispatcher;
class yixStorage;

namespace yixfwk {

class OwnRoles : public yixVelaComponent {
 public:
  // driver: the synchronizer, whose stop ends the roles' retry waits and
  // the importer's waiting get (stopCancel) on whichever thread the
  // plug-in runs them.
  OwnRoles(yixSynchronizerConfig* config, yixDispatcher* dispatcher, int mode, HPYL connection,
           yixStorage* storage, yixExceptionCounter* driver, osl::OwnWaitCancel* stopCancel);
  ~OwnRoles() override;

  // Starts the importer with the dispatcher's start event (the
  // transactions its restart scan kept).
  void start(const yixTriggerEvent& begin);
  // Asks the importer for one request within wait ms: 0 (the request's
  // event, if one arrived, is the reply) or -3. While the importer holds a
  // request it has not committed nothing is received (0, no reply).
  int receive(int32_t wait);
  bool holdsRequest() const { return importer_->transactionInProgress(); }
  // Handles the event at once on the caller's thread and deletes it: the
  // importer takes what its message-kind word names a request (1), the
  // reporter everything else. -3 when the role failed beyond its reply.
  int event(yixTriggerEvent* event) override;
  // The reply a role left, or null; the caller's.
  std::unique_ptr<yixTriggerEvent> takeReply() { return std::move(reply_); }

  // The roles' replies: kept, not posted.
  int notifyDispatcher(yixTriggerEvent* event) override;
  // The shell counts the synchronizer's messages as their transactions end;
  // the roles' counts of the same messages are dropped.
  void updateMessageCounters(int* flowed, int* suppressed) override {
    *flowed = 0;
    *suppressed = 0;
  }
  // The roles run no thread of their own, so none of them ends.
  int deregister() override { return 0; }

 protected:
  yixTriggerable* roleA() override { return importer_.get(); }
  yixTriggerable* roleB() override { return reporter_.get(); }

 private:
  std::unique_ptr<yixImporter> importer_;
  std::unique_ptr<yixReporter> reporter_;
  std::unique_ptr<yixTriggerEvent> reply_;
};

}  // namespace yixfwk
