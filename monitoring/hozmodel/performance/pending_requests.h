// The requests of one business element that no response has answered yet
// ("Performance list"), sorted by theme id, oldest first among equal ids.
// Each holds one user count on its cached record. Bounded at 1000, and
// aged at twice the longest service time seen. The element lock guards it.
#pragma once

#include <cstdint>

#include "hozbase/cache_item.h"
#include "hozbase/generic_list.h"
#include "performance/perf_record.h"

namespace hoz {

inline constexpr int kMaxPendingRequests = 1000;

// What correlating a response found.
struct PerfMatch {
  TimeValue serviceTime = ZeroTime();
  int matched = 0;
};

class PerfPendingList {
 public:
  PerfPendingList();
  ~PerfPendingList();
  PerfPendingList(const PerfPendingList&) = delete;
  PerfPendingList& operator=(const PerfPendingList&) = delete;

  // Removes every request older than twice LongestServiceSeconds.
  void Age(TimeValue now);
  // Files the request (a valid performance record, its adding window
  // open) and applies the bound.
  void Insert(CacheItem* request);
  // The request a response (or notification, or datagram) answers.
  PerfMatch Correlate(const PerfRecord& answer);
  // LongestServiceSeconds follows a matched service time.
  void NoteServiceTime(TimeValue serviceTime);
  int Count() const { return list.Count(); }
  CacheItem* First() const { return static_cast<CacheItem*>(list.FirstObject()); }
  static CacheItem* Next(const CacheItem* at) {
    return static_cast<CacheItem*>(at->item.NextObject());
  }

  uint32_t LongestServiceSeconds = 0;

 private:
  void remove(CacheItem* request);
  void removeOldest(CacheItem* arriving);
  GenericList list;
};

}  // namespace hoz
