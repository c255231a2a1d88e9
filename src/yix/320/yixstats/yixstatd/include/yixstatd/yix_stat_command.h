// The status command of the status tool: its command line and the status
// report of a running connector.
#pragma once

#include <cstdint>

#include "yixstatd_export.h"

class ExtConfigurationData;

// Reads -c (client, default "ClientGroup1"), -n (connector) and -w (wait
// in milliseconds, default 10000). The names point into argv. 1 when read;
// 0 after writing the usage text for -? or a bad option.
YIXSTATD_EXPORT int yixGetStatParms(int argc, char** argv, const char** clientName,
                                    const char** connectorName, int32_t* waitMs);

// Asks the connector for its status and prints the report. loaded, when
// not null, is the connector's configuration and is taken over; otherwise
// the connector is found by connectorName.
YIXSTATD_EXPORT bool yixDoStat(int32_t waitMs, ExtConfigurationData* loaded,
                               const char* connectorName, const char* clientName);
