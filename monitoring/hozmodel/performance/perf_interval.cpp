#include "performance/perf_interval.h"

namespace hoz {
namespace {

bool carries(uint32_t a, uint32_t b) { return static_cast<uint64_t>(a) + b > UINT32_MAX; }
bool carries(uint64_t a, uint64_t b) { return a > UINT64_MAX - b; }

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

namespace {

// The four service-time figures of one kind.
struct ServiceTimes {
  uint32_t& count;
  TimeValue& sum;
  TimeValue& min;
  TimeValue& max;

  void Add(TimeValue serviceTime) {
    sum = AddTime(sum, serviceTime);
    min = MinTime(min, serviceTime);
    max = MaxTime(max, serviceTime);
    ++count;
  }
  void Accumulate(uint32_t otherCount, TimeValue otherSum, TimeValue otherMin, TimeValue otherMax) {
    count += otherCount;
    sum = AddTime(sum, otherSum);
    min = MinTime(min, otherMin);
    max = MaxTime(max, otherMax);
  }
  // One sample of the average.
  void Rescale() {
    if (count == 0) return;
    sum = DivideTime(sum, count);
    count = 1;
  }
};

ServiceTimes responses(PerfIntervalData& d) {
  return {d.RespCount, d.RespTimeSum, d.RespTimeMin, d.RespTimeMax};
}

ServiceTimes notifications(PerfIntervalData& d) {
  return {d.NotifCount, d.NotifTimeSum, d.NotifTimeMin, d.NotifTimeMax};
}

}  // namespace

void PerfIntervalData::AddServiceTime(bool notification, TimeValue serviceTime) {
  (notification ? notifications(*this) : responses(*this)).Add(serviceTime);
}

void PerfIntervalData::ClearIntervalData(TimeValue t) {
  *this = PerfIntervalData{};
  FoldTime = t;
  StartTime = t;
}

void PerfIntervalData::Accumulate(const PerfIntervalData& o) {
  responses(*this).Accumulate(o.RespCount, o.RespTimeSum, o.RespTimeMin, o.RespTimeMax);
  notifications(*this).Accumulate(o.NotifCount, o.NotifTimeSum, o.NotifTimeMin, o.NotifTimeMax);
  for (int k = 0; k < kPerfClasses; ++k) groups[k].Accumulate(o.groups[k]);
}

bool PerfIntervalData::SumsOverflowWith(const PerfIntervalData& o) const {
  // The byte sums have room for any count's worth: what passes first is a
  // count, or a sum of service times.
  for (int k = 0; k < kPerfClasses; ++k)
    if (carries(groups[k].Count, o.groups[k].Count) ||
        carries(groups[k].ApplSum, o.groups[k].ApplSum) ||
        carries(groups[k].SizeSum, o.groups[k].SizeSum))
      return true;
  return carries(RespCount, o.RespCount) || carries(NotifCount, o.NotifCount) ||
         carries(RespTimeSum, o.RespTimeSum) || carries(NotifTimeSum, o.NotifTimeSum);
}

void PerfIntervalData::Rescale() {
  StartTime = FoldTime;
  for (PerfMsgGroup& group : groups) {
    if (group.Count == 0) continue;
    group.ApplSum /= group.Count;
    group.SizeSum /= group.Count;
    group.Count = 1;
  }
  responses(*this).Rescale();
  notifications(*this).Rescale();
}

}  // namespace hoz
