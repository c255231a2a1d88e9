// The end-to-end rows of a message's detail rows: JUQ.ETECOMPS (the
// client, the message's start and end, its response, service and network
// times) and JUQ.ETECOMPD (every step with its times, bytes and location).
#pragma once

#include <cstddef>

#include "hozbase/anchor_layout.h"
#include "inflight/detail_item.h"
#include "rows/row_request.h"

namespace hoz {

inline constexpr size_t kEteSummaryRowBytes = 900;
inline constexpr size_t kEteDetailRowBytes = 2404;

// Only summary rows (row type 3 or 13) make a row. 1 when the table took
// it, else 0.
int GetEteSummaryData(const InflightDetailItem& row, const RowRequest& request,
                      const InlineServiceInfo& service, int firstMessage);

// The JUQ.ETECOMPD row of any detail row; firstMessage is 1 for the
// newest entry of the list. 1 when the table took it, else 0.
int GetEteDetailData(const InflightDetailItem& row, const RowRequest& request,
                     const InlineServiceInfo& service, int firstMessage);

}  // namespace hoz
