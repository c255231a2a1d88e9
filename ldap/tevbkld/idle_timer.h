// The idle timer of a handle: a thread that drops the connection when no
// search or change check has run for idle_seconds. Every call here runs
// under the handle's mutex.
#pragma once

#include "cext_handle.h"

namespace tevbkld {

inline constexpr int kMinimumIdleSeconds = 30;

// Starts, retunes or (with 0) ends the timer; seconds must not be negative.
void setTimer(st_ldapcext* handle, int seconds);

// Notes activity: the idle period starts over.
void pingTimer(st_ldapcext* handle);

// Ends every timer thread of the handle and waits until they are gone
// (the mutex is released while waiting).
void endTimers(st_ldapcext* handle);

}  // namespace tevbkld
