// Watching a word in memory for a moment before sleeping on it: a wake-up
// through the kernel costs some tens of microseconds, more than many waits
// last when the one that ends them runs on another CPU.
#pragma once

#include <cstdint>

#include "oslayer_export.h"

namespace osl {

// Tells the CPU this is a spin: it lets the other hardware thread of the
// core run and leaves the loop without a mis-speculation.
inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Whether this process may run on more than one CPU now (a set too small
// for the machine's CPUs counts as more than one).
OSLAYER_EXPORT bool mayRunOnSeveralCpus();
// The same, read once: on one CPU a spinning waiter only keeps the CPU from
// the one it waits for.
OSLAYER_EXPORT bool spinCanPay();

// Watches `word` while it holds `value`, for at most `micros` by the
// monotonic clock; true once it holds another value.
OSLAYER_EXPORT bool spinWhile(const uint32_t* word, uint32_t value, int64_t micros);

}  // namespace osl
