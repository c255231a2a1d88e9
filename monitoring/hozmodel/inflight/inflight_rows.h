// The JUQ.INFLIGHT row of one detail row: the message's step with the
// location of its node as the request's level and zoom show it.
#pragma once

#include <cstddef>

#include "hozbase/anchor_layout.h"
#include "inflight/detail_item.h"
#include "rows/row_request.h"

namespace hoz {

inline constexpr size_t kInflightRowBytes = 2936;

// 1 when the table took the row, 0 when its filter refused it.
int GetInflightRowData(const InflightDetailItem& row, const RowRequest& request,
                       const InlineServiceInfo& service, int firstMessage);

}  // namespace hoz
