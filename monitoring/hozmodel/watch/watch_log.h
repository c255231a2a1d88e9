// The add-on's log record of one message: its header from the first and
// last detail rows, a component for every detail row between them, handed
// to logVelaETE with the entry's window data when the add-on found any.
#pragma once

#include "hozmodel/watch_addon.h"
#include "inflight/inflight_entry.h"

namespace hoz {

void InflightDataItemGetLumetraData(InflightDataItem& entry);
// Traces the entry buffer and the record; either may be none.
void PrintLogData(const char* entry, const VelaLogRecord* record);

}  // namespace hoz
