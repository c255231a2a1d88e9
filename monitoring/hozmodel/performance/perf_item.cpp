#include "performance/perf_item.h"

#include <cstring>

#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

void copyName(char* field, std::string_view name) {
  const size_t length = KeptPerfName(name).size();
  if (length) std::memcpy(field, name.data(), length);
  field[length] = 0;
}

bool nameIs(const char* field, std::string_view name) {
  return name.size() < kPerfNameBytes &&
         (name.empty() || std::memcmp(field, name.data(), name.size()) == 0) &&
         field[name.size()] == 0;
}

const char* const kClassLabels[kPerfClasses] = {"Request", "Response", "Notification",
                                                "Datagram Receive", "Datagram Transmit"};

void printInterval(const char* label, const PerfIntervalData& d, TimeValue now) {
  const TimeValue length = SpanTime(now, d.StartTime);
  uint32_t total = 0;
  for (const PerfMsgGroup& group : d.groups) total += group.Count;
  HOZ_NOTE("%s Interval\n", label);
  HOZ_NOTE("%s Start Time: %s\n", label, TimeStamp(d.StartTime).c_str());
  HOZ_NOTE("%s End Time  : %s\n", label, TimeStamp(now).c_str());
  HOZ_NOTE("%s Interval : %d\n", label, static_cast<int>(TimeToHundredths(length)));
  HOZ_NOTE("Total EndToEnd Time: %d\n", static_cast<int>(TimeToHundredths(d.RespTimeSum)));
  HOZ_NOTE("Ave Response Time  : %d\n",
           static_cast<int>(AverageHundredths(d.RespTimeSum, d.RespCount)));
  HOZ_NOTE("Ave Notify Time    : %d\n",
           static_cast<int>(AverageHundredths(d.NotifTimeSum, d.NotifCount)));
  HOZ_NOTE("Total Messages     : %d\n", static_cast<int>(total));
  HOZ_NOTE("Ave Message Time   : %d\n",
           static_cast<int>(ComputeRate(total, length.seconds, length.millis)));
  for (int k = 0; k < kPerfClasses; ++k) {
    const PerfMsgGroup& group = d.groups[k];
    if (group.Count == 0) continue;
    HOZ_NOTE("Number of %s Messages: %d\n", kClassLabels[k], static_cast<int>(group.Count));
    HOZ_NOTE("Ave %s Message Size: %d\n", kClassLabels[k],
             static_cast<int>(group.ApplSum / group.Count));
    HOZ_NOTE("Ave Total %s Message Size: %d\n", kClassLabels[k],
             static_cast<int>(group.SizeSum / group.Count));
  }
}

}  // namespace

PerfBSItem::PerfBSItem(TimeValue t, std::string_view service, std::string_view flow) {
  copyName(BusinessService, service);
  copyName(BusinessFlow, flow);
  ResetLast();
  ClearCurrent(t);
  ClearHistory(t);
}

PerfBSItem::PerfBSItem(const PerfBSItem& other) {
  copyName(BusinessService, other.BusinessService);
  copyName(BusinessFlow, other.BusinessFlow);
  ResetLast();
  ClearCurrent(other.History.StartTime);
  ClearHistory(other.History.StartTime);
}

int PerfBSItem::Match(std::string_view service, std::string_view flow) const {
  return nameIs(BusinessService, service) && nameIs(BusinessFlow, flow) ? 1 : 0;
}

int PerfBSItem::ResetLast() {
  LastRespServiceTime = ZeroTime();
  LastNotifServiceTime = ZeroTime();
  std::memset(LastMsgLen, 0, sizeof LastMsgLen);
  std::memset(LastMsgSize, 0, sizeof LastMsgSize);
  return 1;
}

int PerfBSItem::UpdatePerf(const PerfRecord& r, uint32_t, const TimeValue& serviceTime,
                           int matched) {
  return UpdatePerf(r.Figures(), serviceTime, matched);
}

int PerfBSItem::UpdatePerf(const PerfFigures& f, const TimeValue& serviceTime, int matched) {
  const int k = f.klass;
  LastMsgLen[k] = f.msgLen;
  LastMsgSize[k] = f.msgSize;
  Current.groups[k].Add(f.msgLen, f.msgSize);
  if (f.msgType & kPerfResponseBit) {
    const bool notification = (f.msgType & kPerfNotifyBit) != 0;
    (notification ? LastNotifServiceTime : LastRespServiceTime) = serviceTime;
    if (matched) Current.AddServiceTime(notification, serviceTime);
  }
  return 1;
}

int PerfBSItem::UpdateHistory(TimeValue now) {
  if (History.SumsOverflowWith(Current)) History.Rescale();
  History.FoldTime = now;
  History.Accumulate(Current);
  return 1;
}

void PerfBSItem::Merge(const PerfBSItem& o) {
  LastRespServiceTime = o.LastRespServiceTime;
  LastNotifServiceTime = o.LastNotifServiceTime;
  std::memcpy(LastMsgLen, o.LastMsgLen, sizeof LastMsgLen);
  std::memcpy(LastMsgSize, o.LastMsgSize, sizeof LastMsgSize);
  Current.StartTime = o.Current.StartTime;
  Current.FoldTime = o.Current.FoldTime;
  Current.Accumulate(o.Current);
  History.Accumulate(o.History);
}

void PerfBSItem::Print() const {
  const TimeValue now = CurrentTime();
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("Business Service: %s", BusinessService);
  HOZ_NOTE("Business Flow: %s", BusinessFlow);
  HOZ_NOTE("Response Service Time               : %d\n",
           static_cast<int>(TimeToHundredths(LastRespServiceTime)));
  HOZ_NOTE("Notification Service Time           : %d\n",
           static_cast<int>(TimeToHundredths(LastNotifServiceTime)));
  HOZ_NOTE("Request Message Size                : %d\n",
           static_cast<int>(LastMsgLen[kClassRequest]));
  HOZ_NOTE("Total Request Message Size          : %d\n",
           static_cast<int>(LastMsgSize[kClassRequest]));
  HOZ_NOTE("Response Message Size               : %d\n",
           static_cast<int>(LastMsgLen[kClassResponse]));
  HOZ_NOTE("Total Response Message Size         : %d\n",
           static_cast<int>(LastMsgSize[kClassResponse]));
  HOZ_NOTE("Datagram Receive Message Size       : %d\n",
           static_cast<int>(LastMsgLen[kClassDatagramReceive]));
  HOZ_NOTE("Total Datagram Receive Message Size : %d\n",
           static_cast<int>(LastMsgSize[kClassDatagramReceive]));
  HOZ_NOTE("Datagram Transmit Message Size      : %d\n",
           static_cast<int>(LastMsgLen[kClassDatagramTransmit]));
  HOZ_NOTE("Total Datagram Transmit Message Size: %d\n",
           static_cast<int>(LastMsgSize[kClassDatagramTransmit]));
  printInterval("Near Term", Current, now);
  printInterval("History", History, now);
}

}  // namespace hoz
