// The agent's framework timers: every timer is started and cancelled here,
// and each expiry runs its work, found by the timer's name, on a fresh
// worker thread.
#pragma once

#include <cstdint>

#include "agentfw/avo_timer.h"
#include "hozbase/thread_table.h"

namespace juq {

// Cancels a timer already in the slot, then starts a new one; the name is
// not copied and must outlive the timer.
void CreateTimer(const char* name, TAVRA_TIMER** slot, uint32_t interval, void* data);
void DeleteTimer(TAVRA_TIMER** slot);
// DeleteTimer, then waits until the work its expiries started has ended
// (all but the calling thread's own): what is torn down after it is used by
// no check still running.
void DeleteTimerAfterWork(TAVRA_TIMER** slot);
void TimerHandler(TAVRA_TIMER* timer);
void TimerErrorHandler(TAVRA_TIMER* timer);

int ActivityChecker(void* unused);
int DirectoryChecker(void* unused);

// The model's own timer work ("Performance", "Lumetra", "Http"); a name
// without a routine is skipped with a trace.
struct ModelTimerRoutines {
  hoz::ThreadRoutineFn perf = nullptr;
  hoz::ThreadRoutineFn lumetra = nullptr;
  hoz::ThreadRoutineFn http = nullptr;
};
void SetModelTimerRoutines(const ModelTimerRoutines& routines);

}  // namespace juq
