// The stop command of the stop tool: its command line and the stop
// request sent to a running connector.
#pragma once

#include <cstdint>

#include "yixstopd_export.h"

class ExtConfigurationData;

// Reads -c (client, default "ClientGroup1"), -n (connector) and -w (wait
// in milliseconds, default 10000). The names point into argv. 1 when read;
// 0 after writing the usage text for -? or a bad option.
YIXSTOPD_EXPORT int yixGetStopParms(int argc, char** argv, const char** clientName,
                                    const char** connectorName, int32_t* waitMs);

// Checks the connector's status and asks it to stop; prints the outcome.
// loaded, when not null, is the connector's configuration and is taken
// over; otherwise the connector is found by connectorName.
YIXSTOPD_EXPORT bool yixDoStop(int32_t waitMs, ExtConfigurationData* loaded,
                               const char* connectorName, const char* clientName);
