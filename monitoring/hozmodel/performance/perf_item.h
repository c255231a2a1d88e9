// The figures of one business service and flow: the latest message of each
// class, the current ("Near Term") interval and the history of all closed
// current intervals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hozbase/generic_list.h"
#include "performance/perf_interval.h"
#include "rows/row_request.h"

namespace hoz {

// Where a performance row's NODE and INITTIME come from: the anchor
// reference's service, or (without one) PYLNODENAME and blanks.
struct PerfRowOrigin {
  std::string node;
  bool hasInitTime = false;
  TimeValue initTime;
};

inline constexpr int kPerfNameBytes = 133;
// The part of a name an item keeps.
inline std::string_view KeptPerfName(std::string_view name) {
  return name.substr(0, kPerfNameBytes - 1);
}

class PerfBSItem {
 public:
  // The intervals start at t (the process's InitTime, not the first record).
  // Names beyond kPerfNameBytes - 1 bytes are cut there.
  PerfBSItem(TimeValue t, std::string_view service, std::string_view flow);
  // The names of other; both intervals start at the start of other's history.
  explicit PerfBSItem(const PerfBSItem& other);
  PerfBSItem& operator=(const PerfBSItem&) = delete;

  // Against names already cut as the item keeps them.
  int Match(std::string_view service, std::string_view flow) const;
  int ResetLast();
  void ClearCurrent(TimeValue t) { Current.ClearIntervalData(t); }
  void ClearHistory(TimeValue t) { History.ClearIntervalData(t); }
  // Folds one record in; the service time counts only when matched.
  int UpdatePerf(const PerfFigures& f, const TimeValue& serviceTime, int matched);
  int UpdatePerf(const PerfRecord& r, uint32_t elementType, const TimeValue& serviceTime,
                 int matched);
  // Current into History, rescaling History first when a sum would carry.
  int UpdateHistory(TimeValue now);
  // Takes over other's figures (a list merge).
  void Merge(const PerfBSItem& o);
  void Print() const;

  // The row of one table for the request: 1 when the table took it.
  // "Intervalized" requests fold and restart the current interval here.
  int GetPerfMessageSize(const RowRequest& request, const PerfRowOrigin& origin, TimeValue now);
  int GetPerfApplMessageSize(const RowRequest& request, const PerfRowOrigin& origin, TimeValue now);
  int GetPerfRate(const RowRequest& request, const PerfRowOrigin& origin, TimeValue now);
  int GetPerfServiceTime(const RowRequest& request, const PerfRowOrigin& origin, TimeValue now);
  int GetPerfTrafficCount(const RowRequest& request, const PerfRowOrigin& origin, TimeValue now);

  GenericItem item;
  char BusinessService[kPerfNameBytes] = {};
  char BusinessFlow[kPerfNameBytes] = {};
  TimeValue LastRespServiceTime;
  TimeValue LastNotifServiceTime;
  uint32_t LastMsgLen[kPerfClasses] = {};
  uint32_t LastMsgSize[kPerfClasses] = {};
  PerfIntervalData Current;
  PerfIntervalData History;
};

}  // namespace hoz
