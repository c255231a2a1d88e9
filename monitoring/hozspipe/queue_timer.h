// The exit's one timer thread in a process: about twice a second it moves
// each connection's locally queued records into its ring, and tries the
// registration of a connection that keeps records or awaits the agent's
// answer, for a connection that makes no call meanwhile. While no
// connection has such work it sleeps until one has (TimerWorkArrived), so
// an idle process is not woken for it. A connection's
// calls and the timer both take the connection's guard, so its ring has one
// writer at a time; the timer only tries the guard, and leaves a connection
// that is in a call to that call.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "exit_state.h"

namespace hozspipe {

inline constexpr int64_t kQueueTimerMillis = 500;

// The timer looks at a watched connection until it is forgotten; the first
// connection watched starts the thread, the last one forgotten ends it.
// Forget returns once the timer no longer touches the connection.
void WatchConnection(ExitState& state);
void ForgetConnection(ExitState& state);

// The timer's work on one connection, with its guard held.
void MoveOnTimer(ExitState& state);

// Whether the connection (its guard held) has work for the timer.
bool TimerWorkWaiting(const ExitState& state);

// Said by a connection that has just made work for the timer: wakes it
// when it sleeps for want of any. Takes no lock.
void TimerWorkArrived();

// The timer thread's kernel id while it runs, else 0: tests count its
// wake-ups.
pid_t TimerThreadForTesting();

}  // namespace hozspipe
