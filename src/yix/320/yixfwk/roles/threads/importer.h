// The server's receiving thread: takes requests and datagrams from the
// messaging core, records them as inbound transactions, hands them to the
// dispatcher and, on its own connection, puts the plug-in's responses and
// commits or rolls back. A request redelivered after a restart keeps its
// transaction id.
#pragma once

#include <memory>
#include <vector>

#include "yixfw320/yix_component.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_recoverable.h"
#include "yixfw320/yix_transaction.h"
#include "yixfw320/yix_work_queue_recovery.h"

class yixImporter : public yixRecoverable {
 public:
  // The server's own importer.
  yixImporter(int opMode, yixStorageDescriptor* descriptor, const yixILSArray* methods);
  // A synchronizer's importer, on its connection and front.
  yixImporter(int opMode, HPYL connection, yixStorage* storage, const yixILSArray* methods);
  ~yixImporter() override;

  int procedure(void* argument) override;
  int process_event(yixTriggerEvent* event, yixComponent* component) override;
  // Receives one request (waiting up to wait ms); 0, -1 or -3.
  int getVela(yixVelaComponent& server, int32_t wait);
  // Gets the request it holds in progress (Coupled, Synchronous) again
  // after a rollback; in the Synchronous mode it is handed to the
  // dispatcher anew under its TID.
  // 0, -1 (the transaction then ends) or -3.
  int rereadRequest(yixVelaComponent& server);
  // For a synchronizer's importer, which is asked for each request: a
  // request stored and committed as it arrived (Interlocked) holds nothing
  // in progress, so events of any transaction are taken again. Its commit
  // never comes back to the importer.
  void leaveStoredRequest();
  void deleteStartUpData(size_t entry);

 protected:
  int receive(yixVelaComponent& component) override { return getVela(component, receiveWait_); }
  bool carriesWork(int32_t type) const override { return type == 6; }

 private:
  void start(const yixTriggerEvent& event) override;
  int newTransaction(yixVelaComponent& server);
  // The flush of what a storing mode writes in the unit that takes the
  // request.
  yixFlush storedFlush() const;
  int matchStartUp();
  // The transaction in progress moved to the plug-in's own TID.
  int follow(yixTriggerEvent& event, yixVelaComponent& server);
  int putResponse(yixTriggerEvent& event, yixVelaComponent& server);
  int jettisonInProgress(yixTriggerEvent& event, yixVelaComponent& server);
  int jettisonGiven(yixTriggerEvent& event, yixVelaComponent& server);
  int commit(yixTriggerEvent& event, yixVelaComponent& server);
  int rollback(yixTriggerEvent& event, yixVelaComponent& server);
  void releaseRequest();
  // The received request as the framework's message.
  std::shared_ptr<yixVelaMessage> receivedRequest();
  // Posts the current request's event to the dispatcher; 0 or -3.
  int announce(yixVelaComponent& server);
  // Forgets the request in progress and ends its transaction.
  void dropTransaction();

  int opMode_;
  std::vector<yixConnectRecord> startUp_;
  PYLMSG_3 request_{};
  PYLMSG_3 response_{};
  PYLGETOPT getOptions_{};
  PYLPUTOPT putOptions_{};
  // Shared with the events that carry it on (Coupled, Synchronous).
  std::shared_ptr<yixVelaMessage> current_;
  std::unique_ptr<yixTransaction> transaction_;
  int responses_ = 0;
  int jettisoned_ = 0;
};
