// Watching a word in memory for a moment before sleeping on it: a wake-up
// through the kernel costs some tens of microseconds, more than many waits
// last when the one that ends them runs on another CPU.
#pragma once

#include <atomic>
#include <cstdint>

#include "oslayer_export.h"

namespace osl {

// Whether this process may run on more than one CPU now (a set too small
// for the machine's CPUs counts as more than one).
OSLAYER_EXPORT bool mayRunOnSeveralCpus();
// The same, read once: on one CPU a spinning waiter only keeps the CPU from
// the one it waits for.
OSLAYER_EXPORT bool spinCanPay();

// Watches `word` while it holds `value`, for at most `micros` by the
// monotonic clock; true once it holds another value.
OSLAYER_EXPORT bool spinWhile(const uint32_t* word, uint32_t value, int64_t micros);

// A spin before a sleep that keeps to waits it shortens: once
// kMissesBeforeRest spins in a row ran out unchanged, only every
// kProbeEvery-th wait spins, until one of them sees the word change in time.
// The threads that wait with one instance share its counts (the gets of a
// process share one).
class OSLAYER_EXPORT AdaptiveSpin {
 public:
  static constexpr uint32_t kMissesBeforeRest = 4;
  static constexpr uint32_t kProbeEvery = 16;

  explicit constexpr AdaptiveSpin(int64_t micros) : micros_(micros) {}
  // spinWhile, when spinning lately paid; true once the word changed.
  bool watch(const uint32_t* word, uint32_t value);

 private:
  const int64_t micros_;
  std::atomic<uint32_t> misses_{0};
  std::atomic<uint32_t> rests_{0};
};

}  // namespace osl
