// The rows of the five performance tables: offsets and sizes, and the walk
// of a list that picks the entries a request shows.
#pragma once

#include <cstddef>

#include "performance/perf_list.h"

namespace hoz {

inline constexpr size_t kMsgSizeRowBytes = 1140;    // "JUQ.MSGSIZE", "JUQ.APMSGSZ"
inline constexpr size_t kMsgRateRowBytes = 1048;    // "JUQ.MSGRATE"
inline constexpr size_t kSvcTimeRowBytes = 1056;    // "JUQ.SVCTIME"
inline constexpr size_t kTfcCountsRowBytes = 1040;  // "JUQ.TFCCNTS"

// The row origin of an anchor reference, or of none.
PerfRowOrigin PerfOriginOf(const AnchorRef* ref);

// Rows for every entry of the request's flow (or "Total" without a
// filter, both without regard to case): 1 when any row went in.
int GetPerfDetail(PerfBSList& list, const RowRequest& request, const PerfRowOrigin& origin,
                  TimeValue now);

}  // namespace hoz
