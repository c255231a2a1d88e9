// The client's receiving thread: takes the responses to the exporter's
// requests, finds their transaction through the theme, records them as the
// operation mode says and hands them to the dispatcher; a response without a
// transaction of this client goes to the exception-message service.
#pragma once

#include <memory>
#include <vector>

#include "yixfw320/yix_component.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_recoverable.h"
#include "yixfw320/yix_transaction.h"
#include "yixfw320/yix_work_queue_recovery.h"

class yixResponder : public yixRecoverable {
 public:
  yixResponder(int opMode, yixStorageDescriptor* descriptor, const yixILSArray* methods);
  ~yixResponder() override;

  int procedure(void* argument) override;
  int process_event(yixTriggerEvent* event, yixComponent* component) override;
  // Receives one response; 0, -1 or -3.
  int getVela(yixVelaComponent& client);
  // Hands the response on after the lookup of its transaction (0 found,
  // -5 another client's or complete, 257 none); 0, -1 or -3.
  int dispResponse(yixVelaComponent& client, int lookup);
  // Gets the response in progress again after a rollback; in the
  // Synchronous mode it is handed to the dispatcher anew under its TID.
  // 0, -1 (the transaction then ends) or -3.
  int rereadMsg(yixVelaComponent& client);

 protected:
  int receive(yixVelaComponent& component) override { return getVela(component); }
  bool carriesWork(int32_t) const override { return false; }

 private:
  void start(const yixTriggerEvent& event) override;
  int jettisonMisdirected(yixVelaComponent& client, int lookup);
  int jettisonUnmatched(yixVelaComponent& client, const char* label);
  int jettisonInProgress(yixTriggerEvent& event, yixVelaComponent& client);
  int commit(yixTriggerEvent& event, yixVelaComponent& client);
  int rollback(yixTriggerEvent& event, yixVelaComponent& client);
  void releaseResponse();
  // Posts the current response's event to the dispatcher; 0 or -3.
  int announce(yixVelaComponent& client);
  // Forgets the response in progress and ends its transaction.
  void dropTransaction();

  int opMode_;
  PYLMSG_3 response_{};
  PYLGETOPT getOptions_{};
  std::unique_ptr<yixTransaction> transaction_;
  // Shared with the events that carry it on (Coupled, Synchronous).
  std::shared_ptr<yixVelaMessage> current_;
};
