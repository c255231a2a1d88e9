// The agent's side of one open report request, as the model reads it: the
// table the rows go to and the request's mode, kind and filters. The
// report tables derive from these; the model never creates or frees them.
#pragma once

#include <cstdint>

#include "hozbase/generic_list.h"

namespace hoz {

class ReportTable {
 public:
  virtual ~ReportTable() = default;
  // Nonzero when the table's row filter wants the row.
  virtual unsigned FilterRow(const void* row) = 0;
  // The table's add operation: filters each row again and inserts it.
  virtual unsigned AddRows(const void* rows, int count) = 0;
  virtual int Level() const = 0;
  // 5 one level out, 6 one level in, otherwise neither.
  virtual int ZoomDirection() const = 0;
  // Tavo::Interval: the sample interval in seconds.
  virtual uint32_t Interval() const = 0;
};

inline constexpr int kZoomOut = 5;
inline constexpr int kZoomIn = 6;

class hoz_Sample {
 public:
  hoz_Sample() { requests.SetContainer(this, "hoz_Sample StatRef list"); }
  virtual ~hoz_Sample() = default;
  hoz_Sample(const hoz_Sample&) = delete;
  hoz_Sample& operator=(const hoz_Sample&) = delete;

  virtual ReportTable* Table() = 0;
  virtual int DataType() const = 0;
  virtual int SampleType() const = 0;
  // How many subnodes the request names; 0 when none.
  virtual int SubnodeCount() const = 0;
  // The business-flow filter, or none.
  virtual const char* BusinessFlow() const = 0;
  // Set for situations whose names begin with "UADVISOR".
  virtual int IsUAdvisor() const = 0;

  // The request's StatRefs (their request items).
  GenericList requests;
};

}  // namespace hoz
