#include <cstdio>
#include <memory>

#include "status_report.h"
#include "tool_common.h"
#include "yixshr/yix_client_connector.h"
#include "yixstatd/yix_stat_command.h"

namespace {

constexpr char kUsage[] =
    "Usage: yixstats [-c <Client Name>] [-n <Connector Name>] [-w <Seconds>] [-?] \nWhere:\n\t-c "
    "Gives the Vela Client name to use for sending requests.\n\t-n Gives the Connector name to "
    "retrieve the status of.\n\t-w Gives the maximum seconds to wait for the Connector "
    "response.\n\t-? Displays this help message.\n\nThe client name defaults to %s.\n";

}  // namespace

int yixGetStatParms(int argc, char** argv, const char** clientName, const char** connectorName,
                    int32_t* waitMs) {
  return yixReadControlToolOptions(argc, argv, "yixstats", kUsage, clientName, connectorName,
                                   waitMs);
}

bool yixDoStat(int32_t waitMs, ExtConfigurationData* loaded, const char* connectorName,
               const char* clientName) {
  std::unique_ptr<ClientConnector> client = yixMakeClient(loaded, connectorName);
  if (!client->Connect(waitMs, clientName)) return false;
  yixPrintStatusReport(stdout, *client);
  std::printf("Status command successfully executed.\n");
  return true;
}
