#include <cstdio>
#include <memory>

#include "tool_common.h"
#include "yixshr/yix_client_connector.h"
#include "yixstopd/yix_stop_command.h"

namespace {

constexpr char kUsage[] =
    "Usage: yixstop [-c <Client Name>] [-n <Connector Name>] [-w <Seconds>] [-?] \nWhere:\n\t-c "
    "Gives the Vela Client name to use for sending requests.\n\t-n Gives the Connector name to "
    "stop.\n\t-w Gives the maximum seconds to wait for the Connector response.\n\t-? Displays this "
    "help message.\n\nThe client name defaults to %s.\n";

}  // namespace

int yixGetStopParms(int argc, char** argv, const char** clientName, const char** connectorName,
                    int32_t* waitMs) {
  return yixReadControlToolOptions(argc, argv, "yixstop", kUsage, clientName, connectorName,
                                   waitMs);
}

bool yixDoStop(int32_t waitMs, ExtConfigurationData* loaded, const char* connectorName,
               const char* clientName) {
  std::unique_ptr<ClientConnector> client = yixMakeClient(loaded, connectorName);
  if (!client->Connect(waitMs, clientName)) return false;
  if (!client->Command(YIXC_STOP_CONNECTOR, waitMs, nullptr, nullptr)) return false;
  std::printf("Successfully issued Stop Connector request.\n");
  return true;
}
