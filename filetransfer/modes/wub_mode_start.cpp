/*
 * Looks up the service name for a start loop, which takes a null return as the sign to run no
 * dispatch rounds.
 */
#include "wub_mode_start.h"

#include "wub_ldap_parameters.h"
#include "wub_plugin_base.h"

const char* WUB_ServiceToRun(WUB_PluginBase& plugin) {
  const char* service = plugin.parameters()->text("BusinessServiceName");
  if (service == nullptr) {
    WUB_Base::consoleMessage("Unable to resolve BusinessServiceName\n");
    plugin.setError(WUB_NoHostname, __FILE__, "start", __LINE__);
    return nullptr;
  }
  WUB_Base::consoleMessage("BusinessServiceName = %s\n", service);
  return service;
}
