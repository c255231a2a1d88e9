// The client's sending thread: puts the plug-in's requests and datagrams,
// the first request of a transaction opening its theme.
#pragma once

#include "roles/threads/sender.h"

class yixExporter : public yixfwk::yixSender {
 public:
  yixExporter(yixStorageDescriptor* descriptor, const yixILSArray* methods);
  ~yixExporter() override;

  int procedure(void* argument) override;
  // Puts the request to its target service; 0 sent, else failed.
  int sendRequest(yixVelaMessage& message);

 protected:
  int put(yixVelaMessage& message, bool first, bool datagram) override;
  uint32_t committedStatus(uint32_t status) const override {
    return status == yixXactReqResp ? yixXactResponse : yixXactCommit;
  }
  bool carriesWork(int32_t type) const override { return type == 4 || type == 5; }
};
