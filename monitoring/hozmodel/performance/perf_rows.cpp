#include "performance/perf_rows.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "hozbase/anchor_ref.h"
#include "hozmodel/stat_ref.h"
#include "oslayer/ascii_text.h"
#include "rows/row_fields.h"

namespace hoz {
namespace {

// Head of every row.
constexpr size_t kOriginNode = 0, kNode = 64, kStartGroup = 128, kBusElmt = 260, kStartBusEm = 392,
                 kBusServc = 656, kInitTime = 788;
constexpr size_t kNameWidth = 132;
constexpr size_t kOriginWidth = 32;

// The tables list the classes request, response, datagram receive,
// datagram transmit, notification.
constexpr int kTableOrder[kPerfClasses] = {kClassRequest, kClassResponse, kClassDatagramReceive,
                                           kClassDatagramTransmit, kClassNotification};

uint32_t times100(uint64_t value) { return static_cast<uint32_t>(value * 100); }

void putHead(unsigned char* row, const PerfBSItem& item, const RowRequest& request,
             const PerfRowOrigin& origin) {
  PutText(row, kOriginNode, 64, request.originNode, kOriginWidth);
  PutText(row, kNode, 64, origin.node);
  PutText(row, kStartGroup, kNameWidth, request.startGroup);
  PutText(row, kBusElmt, kNameWidth, request.elementName);
  const std::string group = request.startGroup.substr(0, request.startGroup.find(' '));
  PutText(row, kStartBusEm, 2 * kNameWidth, group + "." + request.elementName);
  PutText(row, kBusServc, kNameWidth, item.BusinessService);
  if (origin.hasInitTime)
    PutStamp(row, kInitTime, origin.initTime);
  else
    PutBlanks(row, kInitTime, 16);
}

// Average, minimum, maximum of one class, times 100.
void putSizes(unsigned char* row, size_t offset, const PerfMsgGroup& group, bool whole) {
  if (group.Count == 0) {
    for (int i = 0; i < 3; ++i) PutWord(row, offset + 4 * i, 0);
    return;
  }
  const uint64_t sum = whole ? group.SizeSum : group.ApplSum;
  PutWord(row, offset, static_cast<uint32_t>(sum * 100 / group.Count));
  PutWord(row, offset + 4, times100(whole ? group.SizeMin : group.ApplMin));
  PutWord(row, offset + 8, times100(whole ? group.SizeMax : group.ApplMax));
}

void putIntervalTimes(unsigned char* row, size_t offset, const PerfIntervalData& d, TimeValue now) {
  PutStamp(row, offset, d.StartTime);
  PutStamp(row, offset + 16, now);
}

void putSizeColumns(unsigned char* row, const PerfBSItem& item, TimeValue now, bool whole) {
  const uint32_t* last = whole ? item.LastMsgSize : item.LastMsgLen;
  for (int i = 0; i < kPerfClasses; ++i) PutWord(row, 804 + 4 * i, last[kTableOrder[i]]);
  putIntervalTimes(row, 824, item.Current, now);
  for (int i = 0; i < kPerfClasses; ++i)
    putSizes(row, 856 + 12 * i, item.Current.groups[kTableOrder[i]], whole);
  putIntervalTimes(row, 916, item.History, now);
  for (int i = 0; i < kPerfClasses; ++i)
    putSizes(row, 948 + 12 * i, item.History.groups[kTableOrder[i]], whole);
}

void putRates(unsigned char* row, size_t offset, const PerfIntervalData& d, TimeValue now) {
  const TimeValue length = SpanTime(now, d.StartTime);
  uint32_t total = 0;
  for (const PerfMsgGroup& group : d.groups) total += group.Count;
  PutWord(row, offset, ComputeRate(total, length.seconds, length.millis));
  for (int i = 0; i < kPerfClasses; ++i)
    PutWord(row, offset + 4 + 4 * i,
            ComputeRate(d.groups[kTableOrder[i]].Count, length.seconds, length.millis));
}

// Average, shortest and longest of responses, then of notifications.
void putServiceTimes(unsigned char* row, size_t offset, const PerfIntervalData& d) {
  PutWord(row, offset, AverageHundredths(d.RespTimeSum, d.RespCount));
  PutWord(row, offset + 4, TimeToHundredths(d.RespTimeMin));
  PutWord(row, offset + 8, TimeToHundredths(d.RespTimeMax));
  PutWord(row, offset + 12, AverageHundredths(d.NotifTimeSum, d.NotifCount));
  PutWord(row, offset + 16, TimeToHundredths(d.NotifTimeMin));
  PutWord(row, offset + 20, TimeToHundredths(d.NotifTimeMax));
}

void putCounts(unsigned char* row, size_t offset, const PerfIntervalData& d) {
  for (int i = 0; i < kPerfClasses; ++i)
    PutWord(row, offset + 4 * i, d.groups[kTableOrder[i]].Count);
}

using FillColumns = void (*)(unsigned char* row, const PerfBSItem& item, TimeValue now);

int buildRow(PerfBSItem& item, const RowRequest& request, const PerfRowOrigin& origin,
             TimeValue now, size_t rowBytes, FillColumns fill) {
  const bool intervalized = request.DataType == 1;
  if (intervalized) item.UpdateHistory(now);
  std::vector<unsigned char> row(rowBytes, 0);
  putHead(row.data(), item, request, origin);
  fill(row.data(), item, now);
  PutText(row.data(), rowBytes - kNameWidth, kNameWidth, item.BusinessFlow);
  const int added = request.addRow && request.addRow(row.data()) ? 1 : 0;
  if (intervalized) item.ClearCurrent(now);
  return added;
}

}  // namespace

int PerfBSItem::GetPerfMessageSize(const RowRequest& request, const PerfRowOrigin& origin,
                                   TimeValue now) {
  return buildRow(*this, request, origin, now, kMsgSizeRowBytes,
                  [](unsigned char* row, const PerfBSItem& item, TimeValue at) {
                    putSizeColumns(row, item, at, true);
                  });
}

int PerfBSItem::GetPerfApplMessageSize(const RowRequest& request, const PerfRowOrigin& origin,
                                       TimeValue now) {
  return buildRow(*this, request, origin, now, kMsgSizeRowBytes,
                  [](unsigned char* row, const PerfBSItem& item, TimeValue at) {
                    putSizeColumns(row, item, at, false);
                  });
}

int PerfBSItem::GetPerfRate(const RowRequest& request, const PerfRowOrigin& origin, TimeValue now) {
  return buildRow(*this, request, origin, now, kMsgRateRowBytes,
                  [](unsigned char* row, const PerfBSItem& item, TimeValue at) {
                    putIntervalTimes(row, 804, item.Current, at);
                    putRates(row, 836, item.Current, at);
                    putIntervalTimes(row, 860, item.History, at);
                    putRates(row, 892, item.History, at);
                  });
}

int PerfBSItem::GetPerfServiceTime(const RowRequest& request, const PerfRowOrigin& origin,
                                   TimeValue now) {
  return buildRow(*this, request, origin, now, kSvcTimeRowBytes,
                  [](unsigned char* row, const PerfBSItem& item, TimeValue at) {
                    PutWord(row, 804, TimeToHundredths(item.LastRespServiceTime));
                    PutWord(row, 808, TimeToHundredths(item.LastNotifServiceTime));
                    putIntervalTimes(row, 812, item.Current, at);
                    putServiceTimes(row, 844, item.Current);
                    putIntervalTimes(row, 868, item.History, at);
                    putServiceTimes(row, 900, item.History);
                  });
}

int PerfBSItem::GetPerfTrafficCount(const RowRequest& request, const PerfRowOrigin& origin,
                                    TimeValue now) {
  return buildRow(*this, request, origin, now, kTfcCountsRowBytes,
                  [](unsigned char* row, const PerfBSItem& item, TimeValue at) {
                    putIntervalTimes(row, 804, item.Current, at);
                    putCounts(row, 836, item.Current);
                    putIntervalTimes(row, 856, item.History, at);
                    putCounts(row, 888, item.History);
                  });
}

PerfRowOrigin PerfOriginOf(const AnchorRef* ref) {
  PerfRowOrigin origin;
  if (ref) {
    origin.node = std::string(ref->service.NodeName, strnlen(ref->service.NodeName, 64));
    origin.hasInitTime = true;
    origin.initTime = LoadProcInfo(ref->service.Process).InitTime;
    return origin;
  }
  const char* node = std::getenv("PYLNODENAME");
  origin.node = node ? node : "NA";
  return origin;
}

int GetPerfDetail(PerfBSList& list, const RowRequest& request, const PerfRowOrigin& origin,
                  TimeValue now) {
  const char* wanted = request.hasFlowFilter ? request.flowFilter.c_str() : kPerfTotal;
  int any = 0;
  for (PerfBSItem* at = list.First(); at; at = PerfBSList::Next(at)) {
    if (osl::asciiCaseCompare(at->BusinessFlow, wanted) != 0) continue;
    int added = 0;
    switch (request.SampleType) {
      case kSampleMsgSize:
        added = at->GetPerfMessageSize(request, origin, now);
        break;
      case kSampleApMsgSize:
        added = at->GetPerfApplMessageSize(request, origin, now);
        break;
      case kSampleMsgRate:
        added = at->GetPerfRate(request, origin, now);
        break;
      case kSampleSvcTime:
        added = at->GetPerfServiceTime(request, origin, now);
        break;
      case kSampleTfcCounts:
        added = at->GetPerfTrafficCount(request, origin, now);
        break;
      default:
        return 0;
    }
    any |= added;
  }
  return any;
}

}  // namespace hoz
