// The process's cancel of waits that agreed to be cancelled: a stop asked
// by a signal handler or another thread ends them at once rather than at
// the end of their time-out. The cancel stays raised until resumed, so a
// wait that begins just after it does not sleep either.
#pragma once

#include <cstdint>

#include "oslayer_export.h"

namespace osl {

// Raises the cancel and wakes every cancellable wait. Async-signal-safe:
// atomics, a write to an eventfd and futex wakes only.
OSLAYER_EXPORT void cancelWaits() noexcept;
// Lowers it again; later waits sleep as before.
OSLAYER_EXPORT void resumeWaits() noexcept;
OSLAYER_EXPORT bool waitsCancelled() noexcept;

// A descriptor that is readable while the cancel is raised, for waits that
// poll (-1 when none could be made: such a wait then only sees the mark
// when its poll ends).
OSLAYER_EXPORT int waitCancelDescriptor() noexcept;

// While it lives, a cancel also wakes the futex word `word` (in memory
// that other processes may map): for waits that sleep on a word. A cancel
// that comes between the waiter's look at the mark and its sleep is seen
// when that sleep ends, so such sleeps stay short.
class OSLAYER_EXPORT CancelWake {
 public:
  explicit CancelWake(uint32_t* word) noexcept;
  ~CancelWake();
  CancelWake(const CancelWake&) = delete;
  CancelWake& operator=(const CancelWake&) = delete;

 private:
  int slot_ = -1;  // -1: the registry was full
};

}  // namespace osl
