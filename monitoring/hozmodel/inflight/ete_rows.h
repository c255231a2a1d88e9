// The JUQ.ETECOMPS row of a message's summary detail row: the client, the
// message's start and end, its response, service and network times.
#pragma once

#include <cstddef>

#include "hozbase/anchor_layout.h"
#include "inflight/detail_item.h"
#include "rows/row_request.h"

namespace hoz {

inline constexpr size_t kEteSummaryRowBytes = 900;

// Only summary rows (row type 3 or 13) make a row. 1 when the table took
// it, else 0.
int GetEteSummaryData(const InflightDetailItem& row, const RowRequest& request,
                      const InlineServiceInfo& service, int firstMessage);

}  // namespace hoz
