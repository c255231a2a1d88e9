#include "requests/status_rows.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "hozbase/agent_framework.h"
#include "hozbase/text_fields.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/stat_be_item.h"
#include "hozmodel/stat_ref.h"
#include "requests/queue_location.h"
#include "requests/row_fields.h"

namespace hoz {
namespace {

constexpr size_t kText = 132;
constexpr size_t kNode = 64;

struct TraceInfo {
  int eteOn = 0;
  uint32_t eteSeconds = 0;
  uint32_t eteNumber = 0;
  int inflightOn = 0;
  uint32_t inflightSeconds = 0;
  uint32_t inflightNumber = 0;
};

TraceInfo traceOf(const AnchorRef& ref) {
  TraceInfo info;
  if (AvoAnchor* anchor = ref.Anchor())
    anchor->GetTraceInfo(&info.eteOn, &info.eteSeconds, &info.eteNumber, &info.inflightOn,
                         &info.inflightSeconds, &info.inflightNumber);
  return info;
}

QueueLocation locationOf(const AnchorRef* ref) {
  if (!ref) return SplitQueueLocation(static_cast<const char*>(nullptr));
  char queue[kInitDtlText + 1];
  AVO_CopyUnpad(queue, ref->service.InitDtl.InputQueueName, kInitDtlText);
  return SplitQueueLocation(queue);
}

std::string environmentOf(const AnchorRef& ref) {
  char text[49];
  EnvToString(ref.service.InitDtl.Marker, text, 48);
  text[48] = '\0';
  return text;
}

int32_t objectType(uint32_t elementType) {
  switch (elementType) {
    case kElementClient:
      return 1;
    case kElementBusiness:
      return 2;
    case 2:
      return 3;
    default:
      return 99;
  }
}

int32_t perfCollection(uint32_t perfType) {
  switch (perfType & 0xC0) {
    case 0x40:
      return 1;
    case 0x80:
      return 2;
    default:
      return 0;
  }
}

int32_t alertLevel(const ErrDataList& alerts) {
  for (int i = 4; i >= 0; --i)
    if (alerts.counts[i] != 0) return i + 1;
  return 0;
}

}  // namespace

int32_t ServerStatus(int32_t active, int32_t minimum, int32_t maximum) {
  if (active == 0) return 0;
  if (active < minimum) return 1;
  if (active == minimum) return static_cast<int64_t>(maximum) - minimum > 1 ? 2 : 3;
  if (active < maximum) return 3;
  if (active == maximum) return 4;
  return 5;
}

const char* DefaultNodeName() {
  const char* node = std::getenv("PYLNODENAME");
  return node ? node : "NA";
}

int StatBEItem::GetStatData(StatRef& request) {
  Agent().ReadDynamic(Name, ObjElementType, dynamicSettings);
  Agent().ReadStart(Name, ObjElementType, startSettings);
  const StartSettings& s = startSettings;
  auto* first = static_cast<const AnchorRef*>(anchorList.FirstObject());
  const QueueLocation where = locationOf(first);
  RowBuilder<kSvrStatusRowBytes> row;
  row.Text(0, 64, subnodeName);
  row.Text(64, 64, first ? first->service.NodeName : DefaultNodeName(), kNode);
  row.Text(128, kText, StartRecord);
  row.Text(260, kText, Name);
  std::string grouped(StartRecord, std::strcspn(StartRecord, " "));
  grouped += '.';
  grouped += Name;
  row.Text(392, 264, grouped.c_str());
  row.Text(656, kText, s.fileInformation.c_str());
  row.Text(788, kText, s.parameters.c_str());
  row.Number(920, ActiveServices);
  row.Number(924, s.minInstances);
  row.Number(928, s.maxInstances);
  row.Number(932, dynamicSettings.Cost);
  row.Number(936, 0);
  row.Number(940, where.transport);
  row.Text(944, kText, where.netHigh);
  row.Text(1076, kText, where.netLow);
  // A potential below the attached count (counters past each other) shows
  // the attached count.
  const int64_t potential = static_cast<int64_t>(RestartPending) + PendingProcesses +
                            ActiveServices - TerminatePending - Terminating;
  row.Number(1208, potential < ActiveServices ? ActiveServices : potential);
  row.Text(1212, kText, where.subnet);
  row.Text(1344, 48, first ? environmentOf(*first).c_str() : "Unknown");
  row.Number(1392, dynamicSettings.Availability);
  row.Number(1396,
             ServerStatus(static_cast<int32_t>(ActiveServices), s.minInstances, s.maxInstances));
  return request.AddRow(row.Data());
}

int StatBEItem::GeteEteStatusData(StatRef& request) {
  int produced = 0;
  for (GenericItem* i = anchorList.Head(); i; i = i->Next()) {
    const auto& ref = *static_cast<const AnchorRef*>(i->Object());
    const TraceInfo trace = traceOf(ref);
    RowBuilder<kEteStatusRowBytes> row;
    row.Text(0, 64, subnodeName);
    row.Text(64, kText, Name);
    row.Stamp(196, LoadProcInfo(ref.service.Process).InitTime);
    row.Number(212, trace.eteOn);
    row.Number(216, ref.eteList.entries.Count() > 0 ? 1 : 0);
    row.Number(220, trace.eteSeconds);
    row.Number(224, trace.eteNumber);
    row.Text(228, 64, ref.service.NodeName, kNode);
    if (request.AddRow(row.Data())) produced = 1;
  }
  return produced;
}

int StatBEItem::GetInstanceData(StatRef& request) {
  const hoz_Sample* sample = request.Sample();
  const char* flow = sample ? sample->BusinessFlow() : nullptr;
  int produced = 0;
  for (GenericItem* i = anchorList.Head(); i; i = i->Next()) {
    auto& ref = *static_cast<AnchorRef*>(i->Object());
    const bool attached = ref.Anchor() != nullptr;
    const TraceInfo trace = attached && IsClient() ? traceOf(ref) : TraceInfo{};
    const QueueLocation where = locationOf(&ref);
    const bool eteData = ref.eteList.entries.Count() > 0;
    const bool inflightData = ref.inflightList.entries.Count() > 0;
    RowBuilder<kInstancesRowBytes> row;
    row.Text(0, 64, subnodeName);
    row.Text(64, 64, ref.service.NodeName, kNode);
    row.Text(128, kText, Name);
    row.Stamp(260, LoadProcInfo(ref.service.Process).InitTime);
    row.Number(276, perfCollection(ref.service.InitDtl.SMCtrl.PerfType));
    row.Number(280, ref.alertList.alerts.Count() > 0 ? 1 : 0);
    row.Number(284, alertLevel(ref.alertList));
    row.Number(288, trace.eteOn);
    row.Number(292, eteData ? 1 : 0);
    row.Number(296, trace.eteSeconds);
    row.Number(300, trace.eteNumber);
    row.Number(304, trace.inflightOn);
    row.Number(308, inflightData ? 1 : 0);
    row.Number(312, trace.inflightSeconds);
    row.Number(316, trace.inflightNumber);
    row.Number(320, where.transport);
    row.Text(324, kText, where.netHigh);
    row.Text(456, kText, where.netLow);
    row.Text(588, kText, where.subnet);
    row.Number(720, objectType(ref.service.ElementType));
    row.Text(724, 48, environmentOf(ref).c_str());
    const bool flowUsed = flow && flow[0] && (eteData || inflightData) &&
                          BusinessFlowNameUsed(ref.inflightList, flow);
    row.Text(772, kText, flowUsed ? flow : "");
    if (attached)
      row.Blanks(904, 16);
    else
      row.Stamp(904, ref.EndTime);
    if (request.AddRow(row.Data())) produced = 1;
  }
  return produced;
}

}  // namespace hoz
