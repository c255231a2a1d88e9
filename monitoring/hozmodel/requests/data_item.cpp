#include <new>

#include "agent/model_note.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/stat_be_item.h"
#include "hozmodel/stat_ref.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

bool isEteKind(int kind) { return kind == kSampleEteSummary || kind == kSampleEteDetail; }

// Requests that count themselves in the attached service's entry.
bool countsInEntry(const DataItem& item, const StatRef& request) {
  const hoz_Sample* sample = request.Sample();
  return item.DataType != kInteractive && !(sample && sample->IsUAdvisor());
}

}  // namespace

DataItem::DataItem(AnchorRef& ref, StatRef& request)
    : DataType(request.DataType), SampleType(request.SampleType) {
  referenceItem.AddToList(&ref.dataItems, 1, this);
  requestItem.AddToList(&request.dataItems, 1, this);
  const bool interactive = DataType == kInteractive;
  StatBEItem* element = request.Element();
  AvoAnchor* anchor = ref.Anchor();
  if (IsPerformanceKind(SampleType)) {
    if (!ref.performance) ref.performance = NewPerfList();
    const bool client = element && element->IsClient();
    if (client) {
      pData = interactive ? ref.performance : NewPerfList();
      ownsData = interactive ? 0 : 1;
    } else {
      if (!request.totalPerformance) {
        request.totalPerformance = NewPerfList();
        if (element) MergePerfList(request.totalPerformance, element->RetainedPerfList);
      }
      pData = request.totalPerformance;
    }
    auto* list = static_cast<PerfBSList*>(pData);
    if (!(client && interactive)) MergePerfList(list, ref.performance);
    if (!interactive) ResetDetailCurrent(list, CurrentTime());
    return;
  }
  switch (SampleType) {
    case kSampleEteSummary:
    case kSampleEteDetail:
    case kSampleInflightRows:
    case kSampleEteWatch: {
      InflightDataList* own = SampleType == kSampleInflightRows ? &ref.inflightList : &ref.eteList;
      if (interactive) {
        pData = own;
        return;
      }
      if (anchor && SampleType != kSampleEteWatch && countsInEntry(*this, request)) {
        counted = 1;
        if (SampleType == kSampleInflightRows)
          anchor->UpdateInflight(1);
        else
          anchor->UpdateEte(1, SampleType == kSampleEteDetail ? 1 : 0);
      }
      pData = new (std::nothrow) InflightDataList(SampleType, &ref);
      ownsData = 1;
      return;
    }
    case kSampleAlerts:
      pData = interactive ? static_cast<void*>(&ref.alertList) : new (std::nothrow) ErrDataList;
      ownsData = interactive ? 0 : 1;
      return;
    default:
      return;
  }
}

DataItem::~DataItem() {
  AnchorRef* ref = Ref();
  if (referenceItem.List()) referenceItem.RemoveFromList();
  if (ownsData) {
    if (IsPerformanceKind(SampleType)) {
      DeletePerfList(static_cast<PerfBSList*>(pData));
    } else if (SampleType == kSampleAlerts) {
      auto* list = static_cast<ErrDataList*>(pData);
      if (list) RemoveErrList(*list);
      delete list;
    } else {
      auto* list = static_cast<InflightDataList*>(pData);
      if (list) RemoveInflightList(*list);
      delete list;
    }
  }
  if (counted && ref) {
    if (AvoAnchor* anchor = ref->Anchor()) {
      if (SampleType == kSampleInflightRows)
        anchor->UpdateInflight(0);
      else if (isEteKind(SampleType))
        anchor->UpdateEte(0, SampleType == kSampleEteDetail ? 1 : 0);
    }
  }
  if (requestItem.List()) requestItem.RemoveFromList();
}

void DataItem::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("DataType = %d", DataType);
  HOZ_NOTE("SampleType = %d", SampleType);
  HOZ_NOTE("AnchorRef = %p", static_cast<const void*>(Ref()));
  HOZ_NOTE("StatRef = %p", static_cast<const void*>(Request()));
  HOZ_NOTE("pData = %p", pData);
  if (!pData) return;
  if (IsPerformanceKind(SampleType))
    PrintPerfList(static_cast<const PerfBSList*>(pData));
  else if (SampleType == kSampleAlerts)
    PrintErrList(*static_cast<const ErrDataList*>(pData));
  else if (SampleType == kSampleEteSummary || SampleType == kSampleEteDetail ||
           SampleType == kSampleInflightRows || SampleType == kSampleEteWatch)
    PrintInflightList(*static_cast<const InflightDataList*>(pData));
}

}  // namespace hoz
