/*
 * Keeps a detached thread per started timer that closes a handle's connection after a quiet
 * period. setTimer starts, retunes or cancels it, and pingTimer wakes it through the handle's
 * condition variable so that it computes a fresh deadline. Cancel requests arrive by the same
 * broadcast, so a woken thread has to test the handle's state to learn why it woke. A generation
 * number separates the current thread from older ones still on their way out, and a count of live
 * threads lets endTimers wait for them all.
 */
#include "idle_timer.h"

#include <cerrno>
#include <ctime>
#include <new>

#include "connection.h"
#include "debug_trace.h"
#include "saq/bss1.h"
#include "tevbkld/ldap_cext.h"

namespace tevbkld {
namespace {

struct TimerStart {
  st_ldapcext* handle;
  uint64_t generation;
};

unsigned long threadId(pthread_t thread) { return static_cast<unsigned long>(thread); }

// The cancel flag alone is not enough, because startTimer clears it again. If thread 3 is
// cancelled and thread 4 starts before 3 wakes, 3 finds cancel at 0 but generation 4, and still
// leaves.
bool stillWanted(const st_ldapcext* handle, uint64_t generation) {
  return !handle->cancel && handle->priv->timerGeneration == generation;
}

// Waits on the condition until the deadline (or without one); the result
// of the wait, which tells a time-out from a signal.
int waitForPing(st_ldapcext* handle, const timespec* deadline) {
  if (deadline) return pthread_cond_timedwait(&handle->cond, &handle->mutex, deadline);
  return pthread_cond_wait(&handle->cond, &handle->mutex);
}

void* timerMain(void* argument) {
  TimerStart start = *static_cast<TimerStart*>(argument);
  delete static_cast<TimerStart*>(argument);
  st_ldapcext* handle = start.handle;
  unsigned long self = threadId(pthread_self());

  pthread_mutex_lock(&handle->mutex);
  trace("Starting %i second idle timer %lx\n", handle->idle_seconds, self);
  while (stillWanted(handle, start.generation)) {
    // The deadline comes from the process clock, so tests can move it.
    timespec deadline{static_cast<time_t>(BSS1_GetTime() + handle->idle_seconds), 0};
    trace("Timer (%lx) waiting for %i seconds\n", self, handle->idle_seconds);
    int waited = waitForPing(handle, &deadline);
    // Tested before the wait's result: the mutex was free during the wait, so a cancel may have
    // come in together with a time-out. During an unbind ld is already null here and must not
    // reach dropConnection.
    if (!stillWanted(handle, start.generation)) break;
    if (waited == 0) {
      trace("Timer (%lx) signalled\n", self);
      continue;
    }
    if (waited != ETIMEDOUT) {
      trace("Error (%x) waiting for timeout\n", waited);
      break;
    }
    trace("Timer (%lx) has expired, closing idle connection\n", self);
    dropConnection(handle->ld);
    // With the connection dropped there is nothing to time, so this waits without a deadline until
    // activity or a cancel wakes it. A plain wake-up starts a new idle period.
    waited = waitForPing(handle, nullptr);
    if (waited != 0) {
      trace("Error (%x) waiting for timeout\n", waited);
      break;
    }
  }
  trace("Timer (%lx) cancelled ...\n", self);
  // Only the current thread may clear the id; an outdated one would erase that of its successor.
  if (handle->priv->timerGeneration == start.generation) handle->timer_thread = 0;
  --handle->priv->liveTimerThreads;
  // Wakes endTimers; the handle is not touched after the unlock.
  pthread_cond_broadcast(&handle->cond);
  pthread_mutex_unlock(&handle->mutex);
  return nullptr;
}

void startTimer(st_ldapcext* handle) {
  uint64_t generation = handle->priv->timerGeneration + 1;
  auto* start = new (std::nothrow) TimerStart{handle, generation};
  pthread_t thread;
  if (!start || pthread_create(&thread, nullptr, timerMain, start) != 0) {
    delete start;
    trace("Error creating timer thread\n");
    return;
  }
  // The thread owns start now; it waits for the mutex held here.
  pthread_detach(thread);
  // Set only once the thread exists, so a failed start leaves the timer state as it was.
  handle->priv->timerGeneration = generation;
  handle->cancel = 0;
  handle->timer_thread = thread;
  ++handle->priv->liveTimerThreads;
  trace("Started timer (%lx)\n", threadId(thread));
}

// Does not wait for the thread to leave. Since timer_thread is 0 at once, setTimer can start a
// successor meanwhile, and liveTimerThreads may then exceed one.
void cancelTimer(st_ldapcext* handle) {
  trace("Cancelling timer (%lx)\n", threadId(handle->timer_thread));
  handle->cancel = 1;
  handle->timer_thread = 0;
  pthread_cond_broadcast(&handle->cond);
}

}  // namespace

void setTimer(st_ldapcext* handle, int seconds) {
  bool running = handle->timer_thread != 0;
  if (seconds == 0) {
    if (running) cancelTimer(handle);
    return;
  }
  // A request for 5 seconds becomes 30, while 45 stays 45. A running thread is not woken; it reads
  // the new value when it next computes a deadline.
  handle->idle_seconds = seconds < kMinimumIdleSeconds ? kMinimumIdleSeconds : seconds;
  if (!running) startTimer(handle);
}

void pingTimer(st_ldapcext* handle) {
  if (!handle->timer_thread) return;
  trace("Pinging timer (%lx)\n", threadId(handle->timer_thread));
  pthread_cond_broadcast(&handle->cond);
}

void endTimers(st_ldapcext* handle) {
  if (handle->timer_thread)
    trace("Unbind - cancelling timer (%lx)\n", threadId(handle->timer_thread));
  handle->cancel = 1;
  handle->free_on_exit = 1;
  handle->timer_thread = 0;
  pthread_cond_broadcast(&handle->cond);
  while (handle->priv->liveTimerThreads > 0) pthread_cond_wait(&handle->cond, &handle->mutex);
}

}  // namespace tevbkld
