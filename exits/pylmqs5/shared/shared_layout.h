// The bytes of "<qmgr>.sync" as every process maps them (shared_state.h):
// private to the files that implement SharedState.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <ctime>

#include "shared/claim_table.h"
#include "shared/flush_waiters.h"
#include "shared/life_table.h"
#include "shared/shared_state.h"
#include "shared/waiter_table.h"

namespace mqs {

inline constexpr uint32_t kQueueSlots = 256;
// Flushes of the log that may run at once: the disk serves several
// faster than one after the other.
inline constexpr int kFlushSlots = 2;

// Group commit: durable commits are counted under the write lock; a flush
// makes every commit counted before it began durable.
struct GroupCommit {
  pthread_mutex_t slots[kFlushSlots];  // held while a flush runs
  uint64_t durableCommits;
  uint64_t startedCommits;   // the most a flush under way or done covers
  uint64_t flushedCommits;   // the most a finished flush covered
  uint64_t flushes;          // log flushes made so far
  uint32_t durableWord;      // the low half of durableCommits, to sleep on
  uint32_t flushEvents;      // counts finished flushes, to sleep on
  uint32_t followerWaiters;  // flushes waiting for the next durable commit
  uint32_t followerMisses;   // such waits in a row that saw none
  uint64_t flushRounds;      // flushes begun, for the occasional wait
  int64_t lastFlushMicros;   // how long the last flush took
  uint64_t lastServed;       // how many commits it made durable
  uint64_t afterFlush;       // durableCommits when it ended
  int64_t gatherUntil;       // while a flush waits for followers: its end
  FlushWaiters waiters;      // callers waiting for a flush
};

struct SharedState::Layout {
  uint32_t magic;
  uint32_t slots;
  pthread_mutex_t writer;
  uint32_t writerBusy;  // 1 while a writer holds the write lock
  GroupCommit commits;
  uint32_t words[kQueueSlots];    // gets that found the waiter table full
  uint32_t waiters[kQueueSlots];  // sleep on these
  WaiterTable table;
  pthread_mutex_t claimsLock;
  uint64_t removals;  // deletes of held messages committed so far
  uint64_t queueDrops;
  ClaimTable claims;
  // Last, so that a file an older build set up reads zeros here.
  SharedState::Traffic traffic;
  LifeTable lives;
};

inline int64_t monotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

}  // namespace mqs
