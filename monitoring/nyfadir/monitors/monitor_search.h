// Reads a directory server's monitor data over a tevcpp connection.
#pragma once

#include <cstdint>

#include "record/monitor_reader.h"

class DConnection;

namespace nyf {

// 0 with `data` filled, -1 when the server has no monitor entry, or the
// result code of the failed search (609 when the connection broke).
int32_t SearchMonitor(DConnection& connection, MonitorData& data);

// Whether the server still answers on this connection: one base read of
// the root entry that asks for no attribute.
bool ServerAnswers(DConnection& connection);

}  // namespace nyf
