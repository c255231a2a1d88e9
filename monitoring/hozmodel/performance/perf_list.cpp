#include "performance/perf_list.h"

#include <new>

#include "hozbase/anchor_ref.h"
#include "hozbase/hozrc.h"
#include "rows/allocation_report.h"

namespace hoz {
namespace {

constexpr uint32_t kPerfDetailBit = 0x80;

bool named(std::string_view text) { return !text.empty() && text[0] != ' '; }

}  // namespace

PerfBSList::PerfBSList() { items.SetContainer(this, "PerfBSList"); }

PerfBSList::PerfBSList(const PerfBSList& source) : PerfBSList() { MergeFrom(source); }

PerfBSList::~PerfBSList() { RemoveList(); }

PerfBSItem* PerfBSList::AddItem(TimeValue t, std::string_view service, std::string_view flow) {
  auto* made = new (std::nothrow) PerfBSItem(t, service, flow);
  if (!made) {
    ReportAllocationFailure(__LINE__, "PerfBSList::AddItem");
    return nullptr;
  }
  made->item.AddToList(&items, 1, made);
  return made;
}

PerfBSItem* PerfBSList::find(std::string_view service, std::string_view flow) const {
  for (PerfBSItem* at = First(); at; at = Next(at))
    if (at->Match(service, flow)) return at;
  return nullptr;
}

int PerfBSList::count(PerfBSItem*& seen, TimeValue t, std::string_view service,
                      std::string_view flow, const PerfFigures& f, const TimeValue& serviceTime,
                      int matched) {
  service = KeptPerfName(service);
  flow = KeptPerfName(flow);
  if (!seen || !seen->Match(service, flow)) {
    seen = find(service, flow);
    if (!seen) seen = AddItem(t, service, flow);
  }
  return seen ? seen->UpdatePerf(f, serviceTime, matched) : 0;
}

int PerfBSList::UpdatePerfDetail(TimeValue t, std::string_view service, std::string_view flow,
                                 const PerfFigures& f, const TimeValue& serviceTime, int matched) {
  PerfBSItem* seen = nullptr;
  return count(seen, t, service, flow, f, serviceTime, matched);
}

int PerfBSList::UpdatePerfData(const InlineServiceInfo& service, const PerfRecord& r,
                               const TimeValue& serviceTime, int matched) {
  const TimeValue t = LoadProcInitTime(service.Process);
  const PerfFigures figures = r.Figures();
  count(recent[0], t, kPerfTotal, kPerfTotal, figures, serviceTime, matched);
  if (!(service.InitDtl.SMCtrl.PerfType & kPerfDetailBit)) return 1;
  const std::string_view entryService = r.BusinessService();
  const std::string_view name = named(entryService) ? entryService : r.Service();
  count(recent[1], t, name, kPerfTotal, figures, serviceTime, matched);
  const std::string_view entryFlow = r.BusinessFlow();
  const std::string_view flow = named(entryFlow) ? entryFlow : name;
  count(recent[2], t, name, flow, figures, serviceTime, matched);
  return 1;
}

int PerfBSList::UpdatePerfData(AnchorRef& ref, const PerfRecord& r, const TimeValue& serviceTime,
                               int matched) {
  return UpdatePerfData(ref.service, r, serviceTime, matched);
}

int PerfBSList::ResetDetailCurrent(TimeValue now) {
  for (PerfBSItem* at = First(); at; at = Next(at)) {
    at->UpdateHistory(now);
    at->ClearCurrent(now);
  }
  return 1;
}

int PerfBSList::ResetDetailLast() {
  for (PerfBSItem* at = First(); at; at = Next(at)) at->ResetLast();
  return 1;
}

int PerfBSList::ResetDetailHistory(TimeValue t) {
  for (PerfBSItem* at = First(); at; at = Next(at)) at->ClearHistory(t);
  return 1;
}

void PerfBSList::MergeFrom(const PerfBSList& source) {
  for (const PerfBSItem* s = source.First(); s; s = Next(s)) {
    PerfBSItem* d = find(s->BusinessService, s->BusinessFlow);
    if (!d) {
      d = new (std::nothrow) PerfBSItem(*s);
      if (!d) continue;
      d->item.AddToList(&items, 1, d);
    }
    d->Merge(*s);
  }
}

int PerfBSList::RemoveList() {
  recent.fill(nullptr);
  while (PerfBSItem* at = First()) {
    at->item.RemoveFromList();
    delete at;
  }
  return 1;
}

void PerfBSList::Print() const {
  for (const PerfBSItem* at = First(); at; at = Next(at)) at->Print();
}

}  // namespace hoz
