
#include <cstdio>
#include <cstring>

#include "oslayer/ascii_text.h"
#include "tool_common.h"
#include "yixshr/configuration_data.h"

bool yixFindListedConnector(const char* name, KString* type) {
  ConfigurationData list;
  const int count = list.LoadandGetNumConnectorConfigs(false);
  if (count <= 0) {
    std::printf("Error: No Connectors retrieved from Vela directory. [%s]\n", list.GetErrorText());
    return false;
  }
  const KString wanted = KString("YixCon") + (name ? name : "");
  for (int i = 0; i < count; ++i) {
    KString listed;
    if (!list.GetConnectorConfigName(i, &listed)) continue;
    if (std::strcmp(listed, wanted) != 0) continue;
    list.GetConnectorConfigType(i, type);
    return true;
  }
  std::printf("Error: Connector configuration not found in Vela directory.\n");
  return false;
}

bool yixIsFixConnector(const char* type) {
  return type && osl::asciiCaseCompare(type, "fixconnector") == 0;
}
