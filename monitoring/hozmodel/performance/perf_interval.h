// One statistics interval of a business service and flow: service times
// of responses and notifications, and the traffic of each message class.
#pragma once

#include <cstdint>

#include "hozbase/time_value.h"
#include "performance/perf_record.h"

namespace hoz {

struct PerfMsgGroup {
  uint32_t Count = 0;
  // 64 bits: a near-term interval the timer never rolls (no period set)
  // takes a busy service's bytes past 32 bits within hours.
  uint64_t ApplSum = 0;
  uint32_t ApplMin = UINT32_MAX;
  uint32_t ApplMax = 0;
  uint64_t SizeSum = 0;
  uint32_t SizeMin = UINT32_MAX;
  uint32_t SizeMax = 0;

  void Add(uint32_t msgLen, uint32_t msgSize);
  void Accumulate(const PerfMsgGroup& other);
};

struct PerfIntervalData {
  TimeValue FoldTime;
  TimeValue StartTime;
  uint32_t RespCount = 0;
  TimeValue RespTimeSum = ZeroTime();
  TimeValue RespTimeMin = MaxTimeValue();
  TimeValue RespTimeMax = ZeroTime();
  uint32_t NotifCount = 0;
  TimeValue NotifTimeSum = ZeroTime();
  TimeValue NotifTimeMin = MaxTimeValue();
  TimeValue NotifTimeMax = ZeroTime();
  PerfMsgGroup groups[kPerfClasses];

  // A matched service time of a response or of a notification.
  void AddServiceTime(bool notification, TimeValue serviceTime);
  void ClearIntervalData(TimeValue t);
  // Adds o in; FoldTime and StartTime stay.
  void Accumulate(const PerfIntervalData& o);
  // Whether adding o would carry a sum past 32 bits.
  bool SumsOverflowWith(const PerfIntervalData& o) const;
  // Keeps the averages as one sample per class, restarting at FoldTime.
  void Rescale();
};

}  // namespace hoz
