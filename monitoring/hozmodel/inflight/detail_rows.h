// Rendering an in-flight message into its detail rows (one per step of
// the message), handing the rows of every entry of a list to the table of
// the request, and ageing the entries the request saw.
#pragma once

#include "hozbase/anchor_layout.h"
#include "inflight/detail_item.h"
#include "inflight/inflight_list.h"
#include "rows/row_request.h"

namespace hoz {

// Where the rows of one report kind go (1 when the table took the row).
using DetailRowSink = int (*)(const InflightDetailItem& row, const RowRequest& request,
                              const InlineServiceInfo& service, int firstMessage);
// Kind 10 goes to the JUQ.INFLIGHT rows; kinds 6 and 7 to what is bound.
void SetDetailRowSink(int sampleType, DetailRowSink sink);

// Every entry, newest first; an "Intervalized" request removes the
// entries it saw complete or expired. 1 when the list held an entry.
int GetInflightData(InflightDataList& list, const RowRequest& request,
                    const InlineServiceInfo& service);
// Renders the entry when it changed, hands its rows on and ages it.
int GetInflightData(InflightDataItem& entry, const InlineServiceInfo& service,
                    const RowRequest& request, int firstMessage);
// Makes the entry's detail rows again.
void RenderEntry(InflightDataItem& entry, const RowRequest& request, TimeValue now);

}  // namespace hoz
