// Performance records into the model: correlation with the element's
// pending requests, then the reference's list and the lists of the report
// requests that read it; and the timer's roll-over.
#include <new>

#include "agent/model_note.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_item.h"
#include "hozmodel/stat_ref.h"
#include "performance/pending_requests.h"
#include "performance/perf_list.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

PerfPendingList PendingOf(StatBEItem& element) {
  return PerfPendingList(element.performanceList, *element.pendingIndex,
                         element.LongestServiceSeconds);
}

// The correlation for the record: a request is filed, anything else
// looks for the request it answers.
PerfMatch correlate(StatBEItem& element, const AnchorRef& ref, CacheItem* item,
                    const PerfRecord& record) {
  PerfPendingList pending = PendingOf(element);
  if (!(record.MsgType() & kPerfRequestBit)) return pending.Correlate(record);
  if (ref.performance && pending.LongestServiceSeconds != 0) pending.Age(CurrentTime());
  pending.Insert(item);
  return PerfMatch{};
}

}  // namespace

int AnchorRefUpdatePerfData(AnchorRef& ref, CacheItem* item) {
  StatBEItem* element = ref.Owner();
  if (!element || !item) return 0;
  const PerfRecord record(item->data, item->length);
  if (!record.Valid()) {
    HOZ_ERROR_NOTE("Performance record holds no entry, ignored");
    return 0;
  }
  element->Lock();
  const PerfMatch match = correlate(*element, ref, item, record);
  if (!ref.performance) ref.performance = new (std::nothrow) PerfBSList;
  if (match.matched) {
    PendingOf(*element).NoteServiceTime(match.serviceTime);
  }
  // Without its own list the reference does not count the record.
  if (ref.performance)
    ref.performance->UpdatePerfData(ref, record, match.serviceTime, match.matched);
  const bool client = ref.service.ElementType == kElementClient;
  for (GenericItem* at = ref.dataItems.Head(); at; at = at->Next()) {
    auto* data = static_cast<DataItem*>(at->Object());
    if (!IsPerformanceKind(data->SampleType) || !data->pData) continue;
    if (client && data->DataType != 1) continue;
    static_cast<PerfBSList*>(data->pData)
        ->UpdatePerfData(ref, record, match.serviceTime, match.matched);
  }
  element->Unlock();
  return 1;
}

void ClearPendingRequests(StatBEItem& element) { PendingOf(element).Clear(); }

int ResetPerfCurrent(StatBEItem& element) {
  const TimeValue now = CurrentTime();
  element.Lock();
  for (GenericItem* at = element.anchorList.Head(); at; at = at->Next()) {
    auto* ref = static_cast<AnchorRef*>(at->Object());
    if (ref->performance) ref->performance->ResetDetailCurrent(now);
  }
  if (!element.IsClient()) {
    for (GenericItem* at = element.sampleList.Head(); at; at = at->Next()) {
      auto* request = static_cast<StatRef*>(at->Object());
      if (request->DataType == 0 && request->totalPerformance)
        request->totalPerformance->ResetDetailCurrent(now);
    }
    if (element.RetainedPerfList) element.RetainedPerfList->ResetDetailCurrent(now);
  }
  element.Unlock();
  return 1;
}

}  // namespace hoz
