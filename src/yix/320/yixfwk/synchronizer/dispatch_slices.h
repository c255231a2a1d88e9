// The wait of a synchronizer that receives its requests itself (Coupled,
// Interlocked), cut into slices of at most ten seconds: its control events
// are looked at between two slices.
#pragma once

#include <cstdint>

namespace yixfwk {

class DispatchSlices {
 public:
  static constexpr int32_t kLongest = 10000;

  // wait: milliseconds, or null for no limit; a negative wait is none.
  explicit DispatchSlices(const long* wait)
      : endless_(!wait), remaining_(wait && *wait > 0 ? *wait : 0) {}

  // The next slice; without a limit every slice is the longest.
  int32_t next() {
    if (endless_) return kLongest;
    const long slice = remaining_ > kLongest ? kLongest : remaining_;
    remaining_ -= slice;
    return static_cast<int32_t>(slice);
  }
  bool timeLeft() const { return endless_ || remaining_ > 0; }

 private:
  bool endless_;
  long remaining_;
};

}  // namespace yixfwk
