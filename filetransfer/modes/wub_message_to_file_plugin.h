// Message-to-file mode: the data of every request and datagram is written
// to numbered output files by one resident server.
#pragma once

#include "wub_plugin_base.h"

class WUB_MessageToFileServer;
class WUB_Parameters;

class WUB_MessageToFilePlugin : public WUB_PluginBase {
 public:
  WUB_MessageToFilePlugin(yixExtSysConfig* configuration, yixShell* shell,
                          WUB_LDAPParameters* parameters, int restartCount,
                          XactDescTag* restartList);
  // The current output file is not ended: the next start continues it.
  ~WUB_MessageToFilePlugin() override;

  void start() override;
  WUB_Status initPlugin() override;
  WUB_Status dispatchMessages() override;
  WUB_Status dispatchRequest(yixTransaction* transaction, yixVelaMessage* message) override;
  WUB_Status dispatchResponse(yixTransaction* transaction, yixVelaMessage* message) override;
  WUB_Status dispatchDatagram(yixTransaction* transaction, yixVelaMessage* message) override;

 private:
  WUB_Parameters* requestParameters_ = nullptr;
  WUB_MessageToFileServer* server_ = nullptr;
};
