// The failure trace's ring and the two ways to it: writers (pylFfdcRecord),
// who take no lock, and the exclusive user (start, reset, dump), who keeps
// them out.
#pragma once

#include <cstdint>

#include "core/failure_trace.h"

namespace pyl {

// Records kept behind the ring's end: a group never has more records than
// one and these.
inline constexpr uint32_t kFfdcSpareRecords = 10;

// The ring to the calling thread alone: no writer starts and those at work
// have finished, so it sees every record whole and may replace the ring.
// Nested use by the same thread holds it already.
class ExclusiveRing {
 public:
  ExclusiveRing();
  ~ExclusiveRing();
  ExclusiveRing(const ExclusiveRing&) = delete;
  ExclusiveRing& operator=(const ExclusiveRing&) = delete;

  bool held() const { return ok_; }
  int error() const { return error_; }

  PYLFFDCRECORD* records() const;
  uint32_t size() const;
  // Takes the ring (size records and the spare ones behind them) in place of
  // the current one, which the caller frees.
  void replace(PYLFFDCRECORD* records, uint32_t size);
  // Counts runs of records by one thread afresh, as at process start.
  void forgetRuns();
  uint32_t nextIndex() const;
  void setNextIndex(uint32_t index);

 private:
  int error_ = 0;
  bool ok_ = false;
  bool outer_ = false;
};

}  // namespace pyl
