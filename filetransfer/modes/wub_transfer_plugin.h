// Transfer mode: requests start senders, wire requests and datagrams go to
// the transactional server and its receivers, responses go back to the
// sender that awaits them. Recovery and the transfer log live here.
#pragma once

#include <cstdint>
#include <memory>

#include "wub_plugin_base.h"

class WUB_FTClient;
class WUB_Log;

class WUB_TransferPlugin : public WUB_PluginBase {
 public:
  WUB_TransferPlugin(yixExtSysConfig* configuration, yixShell* shell,
                     WUB_LDAPParameters* parameters, int restartCount, XactDescTag* restartList);
  ~WUB_TransferPlugin() override;

  void start() override;
  WUB_Status initPlugin() override;
  WUB_Status dispatchMessages() override;
  WUB_Status dispatchRequest(yixTransaction* transaction, yixVelaMessage* message) override;
  WUB_Status dispatchResponse(yixTransaction* transaction, yixVelaMessage* message) override;
  WUB_Status dispatchDatagram(yixTransaction* transaction, yixVelaMessage* message) override;

  // Deletes the sender once its transfer is complete (status 26), else
  // keeps it for the responses to come.
  WUB_Status deleteClient(WUB_FTClient* client, WUB_Status status);
  // The configured send and receive folders can be entered.
  WUB_Status validateStartup();

 private:
  WUB_Status startSender(yixTransaction* transaction, yixVelaMessage* message);
  WUB_Status routeRequest(yixTransaction* transaction, WUB_Hdr* header, yixVelaMessage* message);
  WUB_Status rejectResponse(const uint8_t* tid, WUB_Status status);
  bool deadlinePassed() const;
  // The plug-in's recovery, and the restart of what it finds unfinished
  // (wub_transfer_recovery.cpp).
  WUB_Status createRecovery();
  void restartTransfers();

  std::unique_ptr<WUB_Log> log_;
  // Seconds of the process clock; 0 when no time limit is set.
  int64_t deadline_ = 0;
};
