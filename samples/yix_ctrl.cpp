// yixctrl: acts on one connector, dispatcher or component of a running
// connector through the control command library. Without an action word
// the action menu asks for one; without a connector name the connector
// menu picks the connector.
//   yixctrl [-c client] [-n connector] [-w ms] [-r dispatcher]
//           [-v server | -t client | -p plug-in] [-a action]
#include <cstdint>
#include <cstdio>

#include "tool_common.h"
#include "yixctrld/yix_ctrl_command.h"
#include "yixshr/configuration_data.h"
#include "yixshr/yix_client_connector.h"
#include "yixshr/yix_console_menus.h"

int main(int argc, char** argv) {
  const char* client = nullptr;
  const char* connector = nullptr;
  const char* dispatcher = nullptr;
  const char* component = nullptr;
  int32_t waitMs = 0;
  int action = 0;
  if (!yixGetCtrlParms(argc, argv, &client, &connector, &dispatcher, &component, &waitMs, &action))
    return yixAskedForHelp(argc, argv) ? 0 : 1;
  // An empty name is no connector's; the command library refuses it unsaid.
  if (connector && !*connector) {
    std::printf("Error: Connector configuration not found in Vela directory.\n");
    return 1;
  }
  if (connector && action != 0)
    return yixCtrlBatch(waitMs, client, connector, dispatcher, component, action) ? 0 : 1;
  ClientConnector* control = nullptr;
  KString name = connector;
  if (connector) {
    control = new ClientConnector(connector);
  } else {
    ExtConfigurationData* loaded = nullptr;
    if (!GetConnector(true, &loaded) || !loaded) return 1;
    loaded->GetConnectorConfigName(&name);
    control = new ClientConnector(&loaded);
  }
  if (!control->Connect(waitMs, client) ||
      !GetAction(name, dispatcher ? dispatcher : "", component ? component : "", &action)) {
    delete control;
    return 1;
  }
  return yixActionCmd(action, waitMs, &control, dispatcher, component) ? 0 : 1;
}
