// The process's cancel of waits that agreed to be cancelled: a stop asked
// by a signal handler or another thread ends them at once rather than at
// the end of their time-out. The cancel stays raised until resumed, so a
// wait that begins just after it does not sleep either.
#pragma once

#include <cstdint>

#include "oslayer_export.h"

namespace osl {

// Raises the cancel and wakes every cancellable wait. Async-signal-safe:
// atomics, a write to an eventfd and a futex wake only.
OSLAYER_EXPORT void cancelWaits() noexcept;
// Lowers it again; later waits sleep as before.
OSLAYER_EXPORT void resumeWaits() noexcept;
// The process's cancel is raised, or the cancel bound to the calling thread
// (own_wait_cancel.h) is.
OSLAYER_EXPORT bool waitsCancelled() noexcept;

// A descriptor that is readable while the process's cancel is raised, for
// waits that poll (-1 when none could be made: such a wait then only sees
// the mark when its poll ends); a bound cancel has its own.
OSLAYER_EXPORT int waitCancelDescriptor() noexcept;

enum class SleepEnd { Woken, Cancelled, TimedOut };

// Sleeps while the futex word `word` (in memory that other processes may
// map) holds `expected`, at most `micros`, and ends for a cancel too: one
// raised before the sleep keeps it from sleeping, one raised during it
// wakes it, with no moment between the two that it misses; the same for the
// cancel bound to the calling thread. Woken also
// stands for a word that no longer held `expected`.
OSLAYER_EXPORT SleepEnd sleepUnlessCancelled(uint32_t* word, uint32_t expected,
                                             int64_t micros) noexcept;

// How many cancels of the process were raised so far. A wait for a stop that its raiser
// marks elsewhere (a flag a signal handler sets before it cancels) reads
// this before its look at the mark, then sleeps with sleepUntilCancelAfter.
OSLAYER_EXPORT uint32_t cancelsRaised() noexcept;

// Sleeps at most `micros` unless a cancel is raised after cancelsRaised gave
// `count`; true when one was. A cancel raised before and still up does not
// end it, so a wait the cancel does not concern sleeps on instead of
// spinning until the cancel is lowered. It may also end early, spuriously.
OSLAYER_EXPORT bool sleepUntilCancelAfter(uint32_t count, int64_t micros) noexcept;

// Runs between the sleep's last look at the cancel and the sleep itself;
// null for none.
OSLAYER_EXPORT void setBeforeCancellableSleepForTesting(void (*hook)()) noexcept;

}  // namespace osl
