#include "performance/perf_interval.h"

namespace hoz {
namespace {

bool carries(uint32_t a, uint32_t b) { return static_cast<uint64_t>(a) + b > UINT32_MAX; }

// The time sum past 32 bits of seconds, the millisecond carry included.
bool carries(TimeValue a, TimeValue b) {
  const uint64_t seconds =
      static_cast<uint64_t>(a.seconds) + b.seconds + (a.millis + b.millis >= 1000 ? 1 : 0);
  return seconds > UINT32_MAX;
}

uint32_t smaller(uint32_t a, uint32_t b) { return a < b ? a : b; }
uint32_t larger(uint32_t a, uint32_t b) { return a > b ? a : b; }

}  // namespace

void PerfMsgGroup::Add(uint32_t msgLen, uint32_t msgSize) {
  ++Count;
  ApplSum += msgLen;
  ApplMin = smaller(ApplMin, msgLen);
  ApplMax = larger(ApplMax, msgLen);
  SizeSum += msgSize;
  SizeMin = smaller(SizeMin, msgSize);
  SizeMax = larger(SizeMax, msgSize);
}

void PerfMsgGroup::Accumulate(const PerfMsgGroup& other) {
  Count += other.Count;
  ApplSum += other.ApplSum;
  ApplMin = smaller(ApplMin, other.ApplMin);
  ApplMax = larger(ApplMax, other.ApplMax);
  SizeSum += other.SizeSum;
  SizeMin = smaller(SizeMin, other.SizeMin);
  SizeMax = larger(SizeMax, other.SizeMax);
}

void PerfServiceTimes::Add(TimeValue serviceTime) {
  Sum = AddTime(Sum, serviceTime);
  Min = MinTime(Min, serviceTime);
  Max = MaxTime(Max, serviceTime);
  ++Count;
}

void PerfServiceTimes::Accumulate(const PerfServiceTimes& other) {
  Count += other.Count;
  Sum = AddTime(Sum, other.Sum);
  Min = MinTime(Min, other.Min);
  Max = MaxTime(Max, other.Max);
}

void PerfIntervalData::ClearIntervalData(TimeValue t) {
  *this = PerfIntervalData{};
  FoldTime = t;
  StartTime = t;
}

void PerfIntervalData::Accumulate(const PerfIntervalData& o) {
  Resp.Accumulate(o.Resp);
  Notif.Accumulate(o.Notif);
  for (int k = 0; k < kPerfClasses; ++k) groups[k].Accumulate(o.groups[k]);
}

bool PerfIntervalData::SumsOverflowWith(const PerfIntervalData& o) const {
  for (int k = 0; k < kPerfClasses; ++k)
    if (carries(groups[k].ApplSum, o.groups[k].ApplSum) ||
        carries(groups[k].SizeSum, o.groups[k].SizeSum))
      return true;
  return carries(Resp.Sum, o.Resp.Sum) || carries(Notif.Sum, o.Notif.Sum);
}

void PerfIntervalData::Rescale() {
  StartTime = FoldTime;
  for (PerfMsgGroup& group : groups) {
    if (group.Count == 0) continue;
    group.ApplSum /= group.Count;
    group.SizeSum /= group.Count;
    group.Count = 1;
  }
  for (PerfServiceTimes* times : {&Resp, &Notif}) {
    if (times->Count == 0) continue;
    times->Sum = DivideTime(times->Sum, times->Count);
    times->Count = 1;
  }
}

}  // namespace hoz
