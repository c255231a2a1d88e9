#include "alerts/err_data_list.h"

#include "hozbase/hozrc.h"
#include "hozbase/trace_note.h"
#include "rows/allocation_report.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

ErrDataItem* first(const ErrDataList& list) {
  return static_cast<ErrDataItem*>(list.alerts.FirstObject());
}

ErrDataItem* next(const ErrDataItem* at) {
  return static_cast<ErrDataItem*>(at->item.NextObject());
}

// Levels outside 0 to 4 (a severity the core never sends) have no counter.
void count(ErrDataList& list, const ErrDataItem& alert, int by) {
  const uint32_t level = alert.Level();
  if (level < kAlertLevels) list.counts[level] += static_cast<uint32_t>(by);
}

void destroy(ErrDataList& list, ErrDataItem* alert, bool counted) {
  if (counted) count(list, *alert, -1);
  delete alert;
}

}  // namespace

int UpdateErrData(ErrDataList& list, const AnchorRef& ref, CacheItem* item, int keepAll) {
  if (!ErrDataItem::IsWholeAlert(item)) return 0;
  if (!keepAll) {
    // The setting comes from another process's entry: 1 to 1000.
    const int limit = ref.alertsmax < 1 ? 1 : ref.alertsmax > 1000 ? 1000 : ref.alertsmax;
    while (list.alerts.Count() >= limit) destroy(list, first(list), true);
  }
  ErrDataItem* alert = ErrDataItem::Make(item);
  if (!alert) {
    ReportAllocationFailure(__LINE__, "ErrDataList::UpdateErrData");
    return 0;
  }
  alert->item.AddToList(&list.alerts, 1, alert);
  count(list, *alert, 1);
  return 1;
}

int GetErrData(ErrDataList& list, const RowRequest& request, const InlineServiceInfo& service) {
  int any = 0;
  for (ErrDataItem* at = first(list); at;) {
    ErrDataItem* following = next(at);
    if (at->GetErrData(request, service)) any = 1;
    if (request.DataType != 0) destroy(list, at, false);
    at = following;
  }
  return any;
}

int RemoveList(ErrDataList& list) {
  while (ErrDataItem* at = first(list)) destroy(list, at, true);
  return 1;
}

void PrintErrDataList(const ErrDataList& list) {
  HOZ_NOTE("this = %p", static_cast<const void*>(&list));
  for (const ErrDataItem* at = first(list); at; at = next(at)) at->Print();
}

}  // namespace hoz
