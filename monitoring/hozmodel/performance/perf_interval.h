// One statistics interval of a business service and flow: service times
// of responses and notifications, and the traffic of each message class.
#pragma once

#include <cstdint>

#include "hozbase/time_value.h"
#include "performance/perf_record.h"

namespace hoz {

struct PerfMsgGroup {
  uint32_t Count = 0;
  uint32_t ApplSum = 0;
  uint32_t ApplMin = UINT32_MAX;
  uint32_t ApplMax = 0;
  uint32_t SizeSum = 0;
  uint32_t SizeMin = UINT32_MAX;
  uint32_t SizeMax = 0;

  void Add(uint32_t msgLen, uint32_t msgSize);
  void Accumulate(const PerfMsgGroup& other);
};

// Service times of one kind (responses or notifications).
struct PerfServiceTimes {
  uint32_t Count = 0;
  TimeValue Sum = ZeroTime();
  TimeValue Min = MaxTimeValue();
  TimeValue Max = ZeroTime();

  void Add(TimeValue serviceTime);
  void Accumulate(const PerfServiceTimes& other);
};

struct PerfIntervalData {
  TimeValue FoldTime;
  TimeValue StartTime;
  PerfServiceTimes Resp;   // RespCount, RespTimeSum, RespTimeMin, RespTimeMax
  PerfServiceTimes Notif;  // NotifCount, NotifTimeSum, NotifTimeMin, NotifTimeMax
  PerfMsgGroup groups[kPerfClasses];

  void ClearIntervalData(TimeValue t);
  // Adds o in; FoldTime and StartTime stay.
  void Accumulate(const PerfIntervalData& o);
  // Whether adding o would carry a sum past 32 bits.
  bool SumsOverflowWith(const PerfIntervalData& o) const;
  // Keeps the averages as one sample per class, restarting at FoldTime.
  void Rescale();
};

}  // namespace hoz
