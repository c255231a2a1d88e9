// The callers that wait for a flush of the log, in "<qmgr>.sync": each
// holds a robust lock of a table while it waits and marks it in a word, so
// a caller that dies in its wait (kill -9) is seen dead by the next look
// (its lock's owner died) instead of being counted for ever.
#pragma once

#include <pthread.h>

#include <cstdint>

namespace mqs {

struct FlushWaiters {
  static constexpr int kSlots = 64;  // one bit of `marked` each
  pthread_mutex_t slots[kSlots];
  uint64_t marked;  // bit i: slot i's holder waits (set and cleared by it)
};

void initFlushWaiters(FlushWaiters& waiters);

// One caller's wait for a flush, for as long as this lives (on one thread:
// the lock is the thread's).
class FlushWaiting {
 public:
  explicit FlushWaiting(FlushWaiters& waiters);
  ~FlushWaiting();
  FlushWaiting(const FlushWaiting&) = delete;
  FlushWaiting& operator=(const FlushWaiting&) = delete;

  // Whether another caller, alive, waits too. A wait that found every slot
  // held says yes: there were that many others when it began.
  bool othersWait() const;

 private:
  FlushWaiters& waiters_;
  int slot_ = -1;  // -1: every slot was held
};

}  // namespace mqs
