// The stop and status tools: find the connector by name or through the
// connector menu, then run the tool's command, or, for a fixconnector,
// the tool's command file from the program's folder.
#include <cstdio>

#include "control_tool.h"
#include "tool_common.h"
#include "yixshr/configuration_data.h"
#include "yixshr/yix_console_menus.h"

int main(int argc, char** argv) {
  const char* clientName = nullptr;
  const char* connectorName = nullptr;
  int32_t waitMs = 0;
  if (!kControlToolCommands.readParameters(argc, argv, &clientName, &connectorName, &waitMs))
    return yixAskedForHelp(argc, argv) ? 0 : 1;
  ExtConfigurationData* loaded = nullptr;
  KString name;
  KString type;
  if (connectorName) {
    if (!yixFindListedConnector(connectorName, &type)) return 1;
    name = connectorName;
  } else {
    if (!GetConnector(false, &loaded) || !loaded) return 1;
    loaded->GetConnectorConfigName(&name);
    loaded->GetConnectorConfigType(&type);
  }
  if (yixIsFixConnector(type)) {
    delete loaded;
    const std::string folder = yixProgramFolder();
    if (folder.empty()) return 1;
    const int status = yixRunAndWait({folder + kControlToolCommands.commandFile,
                                      static_cast<const char*>(name), "-c", clientName});
    return status == 0 ? 0 : 1;
  }
  return kControlToolCommands.run(waitMs, loaded, name, clientName) ? 0 : 1;
}
