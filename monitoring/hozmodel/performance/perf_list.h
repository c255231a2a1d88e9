// The performance figures of one owner (an anchor reference, a business
// element's retained figures or a report request): one PerfBSItem per
// business service and flow, in the order they were first seen. Owns its
// items; the owner's element lock guards every access.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "hozbase/anchor_layout.h"
#include "hozbase/generic_list.h"
#include "performance/perf_item.h"

namespace hoz {

class AnchorRef;

inline constexpr char kPerfTotal[] = "Total";

class PerfBSList {
 public:
  PerfBSList();
  // A list holding copies of source's figures.
  explicit PerfBSList(const PerfBSList& source);
  ~PerfBSList();
  PerfBSList& operator=(const PerfBSList&) = delete;

  // None (and the error record) when memory fails.
  PerfBSItem* AddItem(TimeValue t, std::string_view service, std::string_view flow);
  // The item of the service and flow (made when missing; names cut as an
  // item keeps them) counts the record.
  int UpdatePerfDetail(TimeValue t, std::string_view service, std::string_view flow,
                       const PerfFigures& f, const TimeValue& serviceTime, int matched);
  // One record of the service: the grand total, then (when the service
  // collects detail) the service's total and its flow.
  int UpdatePerfData(const InlineServiceInfo& service, const PerfRecord& r,
                     const TimeValue& serviceTime, int matched);
  int UpdatePerfData(AnchorRef& ref, const PerfRecord& r, const TimeValue& serviceTime,
                     int matched);
  int ResetDetailCurrent(TimeValue now);
  int ResetDetailLast();
  int ResetDetailHistory(TimeValue t);
  // Folds source's items into this list, copying those it lacks.
  void MergeFrom(const PerfBSList& source);
  int RemoveList();
  void Print() const;

  PerfBSItem* First() const { return static_cast<PerfBSItem*>(items.FirstObject()); }
  static PerfBSItem* Next(const PerfBSItem* item) {
    return static_cast<PerfBSItem*>(item->item.NextObject());
  }
  int Count() const { return items.Count(); }

 private:
  PerfBSItem* find(std::string_view service, std::string_view flow) const;
  // The item of the service and flow, looked at first in `seen`, which
  // then holds it, counts the record.
  int count(PerfBSItem*& seen, TimeValue t, std::string_view service, std::string_view flow,
            const PerfFigures& f, const TimeValue& serviceTime, int matched);
  GenericList items;
  // The items each level of the last record counted in (grand total,
  // service, flow): a service's next record most often counts in the same.
  std::array<PerfBSItem*, 3> recent{};
};

}  // namespace hoz
