// Framework timers: each expiry calls the record's callback on a framework
// thread, every `interval` seconds after the first expiry.
#pragma once

#include <cstdint>

#include "agentfw_export.h"

struct TAVRA_TIMER;
using TavraTimerCallback = void (*)(TAVRA_TIMER*);

// The caller's timer record; it stays in use until TAVRA_cancel_timer.
struct TAVRA_TIMER {
  uint32_t interval = 0;  // seconds between expiries
  uint32_t reserved = 0;
  const char* id = nullptr;  // the timer's name, not copied
  TavraTimerCallback expire = nullptr;
  TavraTimerCallback error = nullptr;
  void* user = nullptr;
};

// The first expiry, copied during TAVRA_add_timer.
struct TAVRA_FIRST_EXPIRY {
  uint32_t interval = 0;  // seconds to the first expiry
  uint32_t reserved = 0;
};

extern "C" {

// Starts the timer; returns 0, or 1 for a null record, a zero interval, no
// expiry callback or a record already running.
AGENTFW_EXPORT int TAVRA_add_timer(TAVRA_TIMER* timer, const TAVRA_FIRST_EXPIRY* first);

// Stops the timer; an expiry in flight on another thread finishes before
// this returns, and none follows. Returns 0, or 1 for an unknown record.
AGENTFW_EXPORT int TAVRA_cancel_timer(TAVRA_TIMER* timer);
}
