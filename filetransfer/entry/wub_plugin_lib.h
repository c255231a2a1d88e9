// The file-transfer connector's plug-in library: the framework loads it by
// name, calls PlugInInit once and then asks the returned library for one
// plug-in per synchronizer, of the class the connector's PluginMode names.
#pragma once

#include <cstdint>
#include <string>

#include "wub_restart_claims.h"
#include "wub_status.h"
#include "yixfw320/yix_plugin.h"
#include "yixshr/yix_config_elements.h"

class WUB_LDAPParameters;
class WUB_PluginBase;
class yixExtSysConfig;
class yixShell;

class WUB_PluginLib : public yixPlugInLib {
 public:
  WUB_PluginLib() = default;
  ~WUB_PluginLib() override = default;
  using yixPlugInLib::connect;
  using yixPlugInLib::createPlugIn;

  // Creates, loads and initialises the plug-in on the calling synchronizer's
  // thread; null when any step fails (the element then stays Starting). Of
  // the transfer plug-ins created under one name only the first that starts
  // gets the registration's unfinished transactions; the others get none.
  yixPlugIn* createPlugIn(KString& name, yixExtSysConfig* configuration, yixShell* shell) override;
  // Deletes the plug-in, then its connector parameters.
  void destroyPlugIn(yixPlugIn* plugIn) override;
  // Appended to the interface's operations; answers 0 and keeps nothing.
  virtual int connect(int count, XactDescTag* descriptors);

  // True for the modes no file-transfer plug-in runs in (Coupled,
  // Interlocked), which is then said on standard error and in the event log
  // under the dispatcher's name, naming OpMode; the text goes to why too.
  static bool refuseOpMode(yixDispatcherConfig::URDOPMODE mode, const char* dispatcher,
                           std::string* why = nullptr);

  // The registration connect made under name, or WUB_ConnDescNotFound with
  // *node null.
  WUB_Status findConnectorDescriptor(KString& name, const DispDescTag** node);

  // One per run mode; null when the allocation fails. The message-forward
  // mode has no plug-in.
  static WUB_PluginBase* createTransferPlugin(yixExtSysConfig* configuration, yixShell* shell,
                                              WUB_LDAPParameters* parameters, int count,
                                              XactDescTag* descriptors);
  static WUB_PluginBase* createCancelPlugin(yixExtSysConfig* configuration, yixShell* shell,
                                            WUB_LDAPParameters* parameters, int count,
                                            XactDescTag* descriptors);
  static WUB_PluginBase* createMessageToFilePlugin(yixExtSysConfig* configuration, yixShell* shell,
                                                   WUB_LDAPParameters* parameters, int count,
                                                   XactDescTag* descriptors);
  static WUB_PluginBase* createMessageForwardingPlugin(yixExtSysConfig* configuration,
                                                       yixShell* shell,
                                                       WUB_LDAPParameters* parameters, int count,
                                                       XactDescTag* descriptors);
  static WUB_PluginBase* createUserInterfacePlugin(yixExtSysConfig* configuration, yixShell* shell,
                                                   WUB_LDAPParameters* parameters, int count,
                                                   XactDescTag* descriptors);

 private:
  WUB_RestartClaims restartClaims_;
};

// The library entry: the process's one-time set-up, then the library
// object; null when the set-up fails.
extern "C" __attribute__((visibility("default"))) void* PlugInInit();
