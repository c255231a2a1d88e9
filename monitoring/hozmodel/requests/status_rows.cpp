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
#include "rows/row_fields.h"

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
  unsigned char row[kSvrStatusRowBytes];
  PutBlanks(row, 0, sizeof row);
  PutText(row, 0, 64, subnodeName);
  PutText(row, 64, 64, first ? first->service.NodeName : DefaultNodeName(), kNode);
  PutText(row, 128, kText, StartRecord);
  PutText(row, 260, kText, Name);
  std::string grouped(StartRecord, std::strcspn(StartRecord, " "));
  grouped += '.';
  grouped += Name;
  PutText(row, 392, 264, grouped.c_str());
  PutText(row, 656, kText, s.fileInformation.c_str());
  PutText(row, 788, kText, s.parameters.c_str());
  PutWord(row, 920, ActiveServices);
  PutWord(row, 924, s.minInstances);
  PutWord(row, 928, s.maxInstances);
  PutWord(row, 932, dynamicSettings.Cost);
  PutWord(row, 936, 0);
  PutWord(row, 940, where.transport);
  PutText(row, 944, kText, where.netHigh);
  PutText(row, 1076, kText, where.netLow);
  // A process that ended since the last look (a server whose connections
  // all detached before it exited) leaves the count now, not at the next
  // activity check. A potential below the attached count (counters past
  // each other) shows the attached count.
  VerifyProcesses();
  const int64_t potential = static_cast<int64_t>(RestartPending) + PendingProcesses +
                            ActiveServices - TerminatePending - Terminating;
  PutWord(row, 1208, potential < ActiveServices ? ActiveServices : potential);
  PutText(row, 1212, kText, where.subnet);
  PutText(row, 1344, 48, first ? environmentOf(*first).c_str() : "Unknown");
  PutWord(row, 1392, dynamicSettings.Availability);
  PutWord(row, 1396,
          ServerStatus(static_cast<int32_t>(ActiveServices), s.minInstances, s.maxInstances));
  return request.AddRow(row);
}

int StatBEItem::GeteEteStatusData(StatRef& request) {
  int produced = 0;
  for (GenericItem* i = anchorList.Head(); i; i = i->Next()) {
    const auto& ref = *static_cast<const AnchorRef*>(i->Object());
    const TraceInfo trace = traceOf(ref);
    unsigned char row[kEteStatusRowBytes];
    PutBlanks(row, 0, sizeof row);
    PutText(row, 0, 64, subnodeName);
    PutText(row, 64, kText, Name);
    PutStamp(row, 196, LoadProcInfo(ref.service.Process).InitTime);
    PutWord(row, 212, trace.eteOn);
    PutWord(row, 216, ref.eteList.entries.Count() > 0 ? 1 : 0);
    PutWord(row, 220, trace.eteSeconds);
    PutWord(row, 224, trace.eteNumber);
    PutText(row, 228, 64, ref.service.NodeName, kNode);
    if (request.AddRow(row)) produced = 1;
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
    unsigned char row[kInstancesRowBytes];
    PutBlanks(row, 0, sizeof row);
    PutText(row, 0, 64, subnodeName);
    PutText(row, 64, 64, ref.service.NodeName, kNode);
    PutText(row, 128, kText, Name);
    PutStamp(row, 260, LoadProcInfo(ref.service.Process).InitTime);
    PutWord(row, 276, perfCollection(ref.service.InitDtl.SMCtrl.PerfType));
    PutWord(row, 280, ref.alertList.alerts.Count() > 0 ? 1 : 0);
    PutWord(row, 284, alertLevel(ref.alertList));
    PutWord(row, 288, trace.eteOn);
    PutWord(row, 292, eteData ? 1 : 0);
    PutWord(row, 296, trace.eteSeconds);
    PutWord(row, 300, trace.eteNumber);
    PutWord(row, 304, trace.inflightOn);
    PutWord(row, 308, inflightData ? 1 : 0);
    PutWord(row, 312, trace.inflightSeconds);
    PutWord(row, 316, trace.inflightNumber);
    PutWord(row, 320, where.transport);
    PutText(row, 324, kText, where.netHigh);
    PutText(row, 456, kText, where.netLow);
    PutText(row, 588, kText, where.subnet);
    PutWord(row, 720, objectType(ref.service.ElementType));
    PutText(row, 724, 48, environmentOf(ref).c_str());
    const bool flowUsed = flow && flow[0] && (eteData || inflightData) &&
                          BusinessFlowNameUsed(ref.inflightList, flow);
    PutText(row, 772, kText, flowUsed ? flow : "");
    if (attached)
      PutBlanks(row, 904, 16);
    else
      PutStamp(row, 904, ref.EndTime);
    if (request.AddRow(row)) produced = 1;
  }
  return produced;
}

}  // namespace hoz
