// The requests of one business element that no response has answered yet
// (the element's "Performance list"), sorted by theme id, oldest first
// among equal ids. Each holds one user count on its cached record. Bounded
// at 1000, and aged at twice the longest service time seen. A view over
// the element's list, its index and figure; the element lock guards them.
#pragma once

#include <cstdint>

#include "hozbase/cache_item.h"
#include "hozbase/generic_list.h"
#include "performance/pending_index.h"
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
  PerfPendingList(GenericList& requests, PendingRequestIndex& index,
                  uint32_t& longestServiceSeconds)
      : list(requests), index(index), LongestServiceSeconds(longestServiceSeconds) {}

  // Removes every request (the element's end).
  void Clear();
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

 private:
  void remove(const PendingRequestIndex::Entry& request);
  void removeOldest(CacheItem* arriving);
  GenericList& list;
  PendingRequestIndex& index;

 public:
  uint32_t& LongestServiceSeconds;
};

}  // namespace hoz
