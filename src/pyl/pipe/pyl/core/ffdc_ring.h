// The failure trace's ring and the two ways to it: writers, who take no
// lock, and the exclusive user (start, reset, dump), who keeps them out.
#pragma once

#include <cstdint>

#include "core/failure_trace.h"

namespace pyl {

// One record group as the writer puts it into the ring: `records` records
// of `kind`, the data spread 16 bytes a record (without data: one record,
// Count 0).
struct FfdcGroup {
  uint32_t kind;
  uint32_t functionId;
  const uint8_t* data;
  uint32_t dataLength;
  uint32_t records;  // 1 .. the spare records + 1
};

// Writes the group at the ring's next index, wrapping at the ring's end;
// nothing when the trace has no ring.
void ffdcWriteGroup(const FfdcGroup& group);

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
  uint32_t nextIndex() const;
  void setNextIndex(uint32_t index);

 private:
  int error_ = 0;
  bool ok_ = false;
  bool outer_ = false;
};

}  // namespace pyl
