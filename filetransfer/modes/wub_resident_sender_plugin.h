// The cancel and user-interface modes share one resident sender, created
// without a request TID and kept for the plug-in's life.
#pragma once

#include <memory>

#include "wub_ft_client.h"
#include "wub_parameters.h"
#include "wub_plugin_base.h"

class WUB_ResidentSenderPlugin : public WUB_PluginBase {
 public:
  WUB_ResidentSenderPlugin(yixExtSysConfig* configuration, yixShell* shell,
                           WUB_LDAPParameters* parameters, int restartCount,
                           XactDescTag* restartList, const char* initializedMessage);
  ~WUB_ResidentSenderPlugin() override;

  WUB_Status initPlugin() override;

 protected:
  WUB_FTClient* sender() const { return sender_; }

 private:
  const char* initializedMessage_;
  WUB_FTClient* sender_ = nullptr;
};

// Cancel mode: each request names a running transfer to cancel.
class WUB_CancelPlugin : public WUB_ResidentSenderPlugin {
 public:
  WUB_CancelPlugin(yixExtSysConfig* configuration, yixShell* shell, WUB_LDAPParameters* parameters,
                   int restartCount, XactDescTag* restartList);
  void start() override;
  WUB_Status dispatchRequest(yixTransaction* transaction, yixVelaMessage* message) override;
};

// User-interface mode: requests are accepted and left alone.
class WUB_UserInterfacePlugin : public WUB_ResidentSenderPlugin {
 public:
  WUB_UserInterfacePlugin(yixExtSysConfig* configuration, yixShell* shell,
                          WUB_LDAPParameters* parameters, int restartCount,
                          XactDescTag* restartList);
  void start() override;
  WUB_Status dispatchRequest(yixTransaction* transaction, yixVelaMessage* message) override;
};
