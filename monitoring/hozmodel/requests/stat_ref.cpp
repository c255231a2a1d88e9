#include "hozmodel/stat_ref.h"

#include <new>

#include "agent/model_note.h"
#include "agent/model_report.h"
#include "hozbase/hozrc.h"
#include "hozmodel/anchor_ref_model.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/stat_be_list.h"
#include "references/reference_age.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

// Deletes the item when its ended reference is past its retain interval,
// and the reference with its last item.
void ageItem(DataItem* item, TimeValue now) {
  AnchorRef* ref = item->Ref();
  if (!ref || ref->Anchor()) return;
  if (EndedSeconds(*ref, now) <= static_cast<uint32_t>(ref->retaininterval)) return;
  delete item;
  if (ref->dataItems.Count() == 0) DeleteAnchorRef(ref);
}

int readItem(DataItem& item, StatRef& request, TimeValue now) {
  AnchorRef* ref = item.Ref();
  if (!ref) return 0;
  switch (item.SampleType) {
    case kSampleEteSummary:
      HOZ_NOTE("Getting ETE Summary data");
      return GetInflightData(*static_cast<InflightDataList*>(item.pData), request, ref->service);
    case kSampleEteDetail:
      HOZ_NOTE("Getting ETE Detail data");
      return GetInflightData(*static_cast<InflightDataList*>(item.pData), request, ref->service);
    case kSampleInflightRows:
      HOZ_NOTE("Getting Inflight data");
      return GetInflightData(*static_cast<InflightDataList*>(item.pData), request, ref->service);
    case kSampleAlerts:
      HOZ_NOTE("Getting Alert data");
      return GetErrData(*static_cast<ErrDataList*>(item.pData), request, ref->service);
    default:
      break;
  }
  if (!IsPerformanceKind(item.SampleType)) return 0;
  HOZ_NOTE("Getting performance data");
  if (ref->service.InitDtl.SMCtrl.PerfType == 0) return 0;
  return GetPerfDetail(static_cast<PerfBSList*>(item.pData), request, ref, now);
}

}  // namespace

StatRef::StatRef() { dataItems.SetContainer(this, "StatRef DataItem list"); }

StatRef::~StatRef() {
  while (auto* item = static_cast<DataItem*>(dataItems.FirstObject())) delete item;
  DeletePerfList(totalPerformance);
  if (requestItem.List()) requestItem.RemoveFromList();
  if (elementItem.List()) elementItem.RemoveFromList();
}

int StatRef::AddRow(const void* row) {
  hoz_Sample* sample = Sample();
  ReportTable* table = sample ? sample->Table() : nullptr;
  if (!table || !table->FilterRow(row)) return 0;
  table->AddRows(row, 1);
  return 1;
}

void StatRef::Unbind() {
  while (auto* item = static_cast<DataItem*>(dataItems.FirstObject())) delete item;
  if (elementItem.List()) elementItem.RemoveFromList();
}

void StatRef::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("DataType = %d", DataType);
  HOZ_NOTE("SampleType = %d", SampleType);
  HOZ_NOTE("StatBEItem = %p", static_cast<const void*>(Element()));
  HOZ_NOTE("hoz_Sample = %p", static_cast<const void*>(Sample()));
  PrintPerfList(totalPerformance);
  for (GenericItem* i = dataItems.Head(); i; i = i->Next()) HOZ_NOTE("DataItem = %p", i->Object());
}

int StatRef::GetData() {
  StatBEItem* element = Element();
  if (!element) return 0;
  const TimeValue now = CurrentTime();
  ElementLock lock(*element);
  int produced = 0;
  if (IsElementKind(SampleType)) {
    HOZ_NOTE("Getting Server Status, ETE Status, or Instance");
    const hoz_Sample* sample = Sample();
    if (!sample || sample->SubnodeCount() == 0 || element->IsOnline()) {
      if (SampleType == kSampleEteStatus && element->IsClient())
        produced = element->GeteEteStatusData(*this);
      else if (SampleType == kSampleSvrStatus && !element->IsClient())
        produced = element->GetStatData(*this);
      else if (SampleType == kSampleInstances)
        produced = element->GetInstanceData(*this);
    }
    return produced;
  }
  const bool totals = IsPerformanceKind(SampleType) && !element->IsClient();
  if (totals) {
    if (totalPerformance && element->IsOnline()) {
      HOZ_NOTE("Getting grand total performance data");
      produced = GetPerfDetail(totalPerformance, *this, nullptr, now);
    }
  } else {
    HOZ_NOTE("Getting data from data items for a %s request",
             DataType == kInteractive ? "Interactive" : "Intervalized");
  }
  for (GenericItem* i = dataItems.Head(); i;) {
    auto* item = static_cast<DataItem*>(i->Object());
    i = i->Next();
    if (!totals) {
      if (!item->pData) {
        HOZ_NOTE("Null data pointer!");
        break;
      }
      if (readItem(*item, *this, now)) produced = 1;
    }
    ageItem(item, now);
  }
  return produced;
}

int StatBEItem::SetSubnode(StatRef& request) {
  ElementLock lock(*this);
  request.elementItem.AddToList(&sampleList, 0, &request);
  if (IsElementKind(request.SampleType)) return 1;
  try {
    // Oldest reference first (new ones go to the head): each merge takes
    // over the latest-message figures, so the newest process's stand. The
    // rows still come newest process first.
    for (GenericItem* i = anchorList.Tail(); i; i = i->Prev()) {
      if (auto* item =
              new (std::nothrow) DataItem(*static_cast<AnchorRef*>(i->Object()), request)) {
        item->requestItem.RemoveFromList();
        item->requestItem.AddToList(&request.dataItems, 0, item);
        continue;
      }
      HOZ_MODEL_REPORT(HOZRC_FAILED_ALLOCATION, 0, nullptr);
      request.Unbind();
      return 0;
    }
  } catch (...) {
    // A request half bound would read some services and not others.
    request.Unbind();
    throw;
  }
  return 1;
}

int StatBEList::ClearSubnode(StatRef& request) {
  StatBEItem* element = request.Element();
  if (!element) return 0;
  ElementLock lock(*element);
  request.Unbind();
  return 1;
}

}  // namespace hoz
