// ZemRange: a minimum and a maximum length (value or array length of a
// field). A maximum of ZEMRANGE_UNLIMITED means no upper limit. No check
// that the minimum is at most the maximum.
#pragma once

#include "zemphf_export.h"

class ZemUtRange;

inline constexpr unsigned int ZEMRANGE_UNLIMITED = 0xFFFFFFFFu;

class ZEMPHF_EXPORT ZemRange {
 public:
  ZemRange() = default;
  ZemRange(unsigned int min, unsigned int max) : min_(min), max_(max) {}
  ZemRange(const ZemRange&) = default;
  ZemRange& operator=(const ZemRange&) = default;

  bool operator==(const ZemRange& other) const { return min_ == other.min_ && max_ == other.max_; }
  bool operator!=(const ZemRange& other) const { return !(*this == other); }
  unsigned int getMin() const { return min_; }
  unsigned int getMax() const { return max_; }

 private:
  friend class ZemRangeAccess;
  explicit ZemRange(const ZemUtRange& range);
  operator ZemUtRange() const;  // NOLINT: member by member

  unsigned int min_ = 0;
  unsigned int max_ = 0;
};
