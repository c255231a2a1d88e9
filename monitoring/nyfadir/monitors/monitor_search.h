// Reads a directory server's monitor data over a tevcpp connection.
#pragma once

#include <cstdint>

#include "record/monitor_reader.h"

class DConnection;

namespace nyf {

// 0 with `data` filled, -1 when the server has no monitor entry, or the
// result code of the failed search (609 when the connection broke).
int32_t SearchMonitor(DConnection& connection, MonitorData& data);

}  // namespace nyf
