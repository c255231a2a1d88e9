// Group commit over "<qmgr>.sync": durable commits wait for a flush of the
// log, which one caller makes for every commit written before it, in any
// process. Up to kFlushSlots flushes run at once, since the disk serves
// flushes side by side faster than in turn; a commit that a flush under way
// already covers waits for that one instead of starting its own.
#include <sched.h>

#include <algorithm>
#include <climits>

#include "oslayer/futex_word.h"
#include "oslayer/robust_mutex.h"
#include "shared/shared_layout.h"
#include "shared/shared_memory.h"

namespace mqs {

namespace {

// How long a flush waits for a transaction under way, so that its commit
// shares the flush: a few transactions' time, far less than a flush.
constexpr int64_t kGatherMicros = 100;
// A lone flush may first wait for as many durable commits as the flush
// before it served, since their callers mostly commit again soon (a
// client's next request soon after the flush of the answer before it): at
// most a share of a flush's time, so that a flush that waits in vain costs
// less than the flush it may save.
constexpr int64_t kFollowerShare = 2;
constexpr int64_t kMostFollowerMicros = 2000;
// Below this a flush is cheaper than the wait: two flushes side by side
// hold their callers back less than one that first waits for the other's
// commit. A long flush (much data, a slow disk) is worth sharing.
constexpr int64_t kLeastSharedFlushMicros = 1000;
// After this many waits in vain in a row a flush waits only now and then,
// to learn whether followers came back.
constexpr uint32_t kMissesBeforeRest = 2;
constexpr uint64_t kProbeEvery = 16;
// A caller that sees no flush end for this long flushes itself: the flush
// it waited for may have died with its process.
constexpr int64_t kStalledFlushMicros = 100'000;

uint64_t load(const uint64_t& word) { return __atomic_load_n(&word, __ATOMIC_ACQUIRE); }
uint32_t load(const uint32_t& word) { return __atomic_load_n(&word, __ATOMIC_ACQUIRE); }

void raiseTo(uint64_t& word, uint64_t value) {
  uint64_t seen = load(word);
  while (seen < value && !__atomic_compare_exchange_n(&word, &seen, value, false, __ATOMIC_ACQ_REL,
                                                      __ATOMIC_ACQUIRE)) {
  }
}

class SlotLock {
 public:
  explicit SlotLock(pthread_mutex_t* slot) : slot_(slot) {}
  ~SlotLock() { pthread_mutex_unlock(slot_); }
  SlotLock(const SlotLock&) = delete;
  SlotLock& operator=(const SlotLock&) = delete;

 private:
  pthread_mutex_t* slot_;
};

// A free flush slot, taken; null when all are held. A slot whose holder
// died is taken over (a flush holds nothing that could be half changed).
pthread_mutex_t* takeFreeSlot(GroupCommit& commits) {
  for (pthread_mutex_t& slot : commits.slots)
    if (osl::tryLockRobust(&slot).error == 0) return &slot;
  return nullptr;
}

// Waits a share of a flush's time for as many new durable commits as the
// last flush served, so that this flush serves them too, while flushes
// have lately had such followers and the last flush was long enough to be
// worth sharing.
void awaitFollowers(GroupCommit& commits) {
  const uint32_t misses = load(commits.followerMisses);
  const uint64_t round = __atomic_add_fetch(&commits.flushRounds, 1, __ATOMIC_ACQ_REL);
  if (misses >= kMissesBeforeRest && round % kProbeEvery != 0) return;
  const int64_t lastFlush = __atomic_load_n(&commits.lastFlushMicros, __ATOMIC_ACQUIRE);
  if (lastFlush < kLeastSharedFlushMicros) return;
  const int64_t window = std::min(lastFlush / kFollowerShare, kMostFollowerMicros);
  // Each commit the last flush served most likely has a caller that
  // commits again soon (a client's next request, a server's next answer);
  // this flush's own caller is one, and one more makes the wait worth it.
  const uint64_t base = load(commits.afterFlush);
  const uint64_t expected = std::max<uint64_t>(load(commits.lastServed), 2);
  const uint64_t first = __atomic_load_n(&commits.durableCommits, __ATOMIC_SEQ_CST);
  if (window <= 0 || first - base >= expected) return;
  __atomic_add_fetch(&commits.followerWaiters, 1, __ATOMIC_SEQ_CST);
  const int64_t until = monotonicMicros() + window;
  // Followers wait for this flush rather than start their own; a gatherer
  // that dies holds them back no longer than its window.
  __atomic_store_n(&commits.gatherUntil, until, __ATOMIC_SEQ_CST);
  uint64_t now = first;
  for (;;) {
    const int64_t left = until - monotonicMicros();
    if (now - base >= expected || left <= 0) break;
    osl::futexWaitMicros(&commits.durableWord, static_cast<uint32_t>(now), left);
    now = __atomic_load_n(&commits.durableCommits, __ATOMIC_SEQ_CST);
  }
  __atomic_sub_fetch(&commits.followerWaiters, 1, __ATOMIC_SEQ_CST);
  __atomic_store_n(&commits.gatherUntil, int64_t{0}, __ATOMIC_SEQ_CST);
  // A wait that saw no commit at all counts against the next ones.
  __atomic_store_n(&commits.followerMisses,
                   now != first ? 0 : std::min(misses + 1, kMissesBeforeRest), __ATOMIC_RELEASE);
}

}  // namespace

uint64_t SharedState::noteDurableCommit() {
  GroupCommit& commits = layout_->commits;
  const uint64_t number = __atomic_add_fetch(&commits.durableCommits, 1, __ATOMIC_SEQ_CST);
  __atomic_store_n(&commits.durableWord, static_cast<uint32_t>(number), __ATOMIC_SEQ_CST);
  // A follower waiter that died leaves its count raised: every durable
  // commit then costs a wake that finds no one, nothing worse.
  if (__atomic_load_n(&commits.followerWaiters, __ATOMIC_SEQ_CST) != 0)
    osl::futexWake(&commits.durableWord, INT_MAX);
  return number;
}

void SharedState::flushAsOne(uint64_t number, const std::function<void()>& flush,
                             const FlushWaiting& waiting) {
  GroupCommit& commits = layout_->commits;
  if (load(commits.flushedCommits) >= number) return;
  // Others waiting for the disk keep it busy: flushing at once serves them
  // best. A lone waiter may instead let the disk rest for a moment and take
  // its followers along.
  if (!waiting.othersWait()) awaitFollowers(commits);
  // A transaction under way (of any process) commits in a moment, most
  // likely one that waits for the disk too: the flush waits for it, briefly,
  // so one flush serves both. A writer that died holding the lock leaves
  // the flag set; the wait is bounded.
  const int64_t until = monotonicMicros() + kGatherMicros;
  while (load(layout_->writerBusy) != 0 && monotonicMicros() < until) sched_yield();
  // Every commit counted so far has written its log frames: one flush now
  // makes them all durable.
  const uint64_t covered = load(commits.durableCommits);
  const uint64_t before = load(commits.flushedCommits);
  raiseTo(commits.startedCommits, covered);
  struct Ended {
    GroupCommit& commits;
    // Finished or failed, waiters look again: after a failure each tries
    // a flush of its own.
    ~Ended() {
      __atomic_add_fetch(&commits.flushEvents, 1, __ATOMIC_SEQ_CST);
      osl::futexWake(&commits.flushEvents, INT_MAX);
    }
  } ended{commits};
  const int64_t began = monotonicMicros();
  flush();
  __atomic_store_n(&commits.lastFlushMicros, monotonicMicros() - began, __ATOMIC_RELEASE);
  __atomic_store_n(&commits.lastServed, covered > before ? covered - before : 0, __ATOMIC_RELEASE);
  __atomic_store_n(&commits.afterFlush, load(commits.durableCommits), __ATOMIC_RELEASE);
  __atomic_add_fetch(&commits.flushes, 1, __ATOMIC_ACQ_REL);
  raiseTo(commits.flushedCommits, covered);
}

void SharedState::flushThrough(uint64_t number, const std::function<void()>& flush) {
  GroupCommit& commits = layout_->commits;
  if (load(commits.flushedCommits) >= number) return;
  const FlushWaiting waiting(commits.waiters);
  for (;;) {
    const uint32_t events = __atomic_load_n(&commits.flushEvents, __ATOMIC_SEQ_CST);
    if (load(commits.flushedCommits) >= number) return;
    // A flush under way that began after this commit covers it, and so
    // will one that gathers followers now.
    const int64_t gathering = __atomic_load_n(&commits.gatherUntil, __ATOMIC_SEQ_CST);
    if (load(commits.startedCommits) < number && monotonicMicros() >= gathering) {
      if (pthread_mutex_t* slot = takeFreeSlot(commits)) {
        const SlotLock held(slot);
        flushAsOne(number, flush, waiting);
        return;
      }
    }
    osl::futexWaitMicros(&commits.flushEvents, events, kStalledFlushMicros);
    if (__atomic_load_n(&commits.flushEvents, __ATOMIC_SEQ_CST) != events) continue;
    if (load(commits.flushedCommits) >= number) return;
    // No flush ended in all that time: the one waited for may have died.
    lockRobust(&commits.slots[0]);
    const SlotLock held(&commits.slots[0]);
    flushAsOne(number, flush, waiting);
    return;
  }
}

uint64_t SharedState::flushes() const { return load(layout_->commits.flushes); }

uint64_t SharedState::durableCommits() const { return load(layout_->commits.durableCommits); }

}  // namespace mqs
