// The server's answering thread: puts the plug-in's responses to inbound
// requests, the exporter's twin on the server side.
#pragma once

#include "roles/threads/sender.h"

class yixReporter : public yixfwk::yixSender {
 public:
  yixReporter(yixStorageDescriptor* descriptor, const yixILSArray* methods);
  // A synchronizer's reporter, on its connection and front.
  yixReporter(HPYL connection, yixStorage* storage, const yixILSArray* methods);
  ~yixReporter() override;

  int procedure(void* argument) override;
  // Puts the response on the transaction's theme; 0 sent, else failed.
  int sendResponse(yixVelaMessage& message);

 protected:
  int put(yixVelaMessage& message, bool first, bool datagram) override;
  uint32_t committedStatus(uint32_t) const override { return yixXactCommit; }
  bool carriesWork(int32_t type) const override { return type == 6; }
};
