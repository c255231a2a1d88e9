// The operations on an alert list (the record of hozbase's ErrDataList):
// adding an alert within the reference's limit, its rows, and emptying
// it. The element lock of the list's owner guards every call.
#pragma once

#include "alerts/err_data_item.h"
#include "hozbase/anchor_ref.h"

namespace hoz {

// Adds the alert, first trimming the list to ref's alertsmax unless
// keepAll. 0 when the record is no whole alert or memory failed.
int UpdateErrData(ErrDataList& list, const AnchorRef& ref, CacheItem* item, int keepAll);
// Every alert's rows in list order; an "Intervalized" request consumes
// them (the level counters stay). 1 when any row went in.
int GetErrData(ErrDataList& list, const RowRequest& request, const InlineServiceInfo& service);
int RemoveList(ErrDataList& list);
void PrintErrDataList(const ErrDataList& list);

}  // namespace hoz
