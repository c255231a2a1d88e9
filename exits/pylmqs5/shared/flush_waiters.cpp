#include "shared/flush_waiters.h"

#include "oslayer/robust_mutex.h"

namespace mqs {

namespace {

uint64_t bitOf(int slot) { return uint64_t{1} << slot; }

}  // namespace

void initFlushWaiters(FlushWaiters& waiters) {
  for (pthread_mutex_t& slot : waiters.slots) osl::initRobustMutex(&slot);
}

FlushWaiting::FlushWaiting(FlushWaiters& waiters) : waiters_(waiters) {
  // The first slot not marked is most likely free; the others are tried
  // after it, since a mark is only a hint while its holder comes or goes.
  const uint64_t marked = __atomic_load_n(&waiters_.marked, __ATOMIC_ACQUIRE);
  const int first = ~marked == 0 ? 0 : __builtin_ctzll(~marked);
  for (int i = 0; i < FlushWaiters::kSlots; ++i) {
    const int slot = (first + i) % FlushWaiters::kSlots;
    if (osl::tryLockRobust(&waiters_.slots[slot]).error != 0) continue;
    // Marked after the lock is held: one that dies before is not counted.
    __atomic_or_fetch(&waiters_.marked, bitOf(slot), __ATOMIC_SEQ_CST);
    slot_ = slot;
    return;
  }
}

FlushWaiting::~FlushWaiting() {
  if (slot_ < 0) return;
  __atomic_and_fetch(&waiters_.marked, ~bitOf(slot_), __ATOMIC_SEQ_CST);
  pthread_mutex_unlock(&waiters_.slots[slot_]);
}

bool FlushWaiting::othersWait() const {
  if (slot_ < 0) return true;
  uint64_t others = __atomic_load_n(&waiters_.marked, __ATOMIC_SEQ_CST) & ~bitOf(slot_);
  while (others != 0) {
    const int slot = __builtin_ctzll(others);
    others &= others - 1;
    pthread_mutex_t* lock = &waiters_.slots[slot];
    const osl::RobustTake tried = osl::tryLockRobust(lock);
    // Held: its holder lives (the kernel marks a dead one's lock at once).
    if (tried.error != 0) return true;
    // A waiter that died left its mark: cleared while its lock is held, so
    // no new holder's mark is lost.
    if (tried.ownerDied) __atomic_and_fetch(&waiters_.marked, ~bitOf(slot), __ATOMIC_SEQ_CST);
    pthread_mutex_unlock(lock);
  }
  return false;
}

}  // namespace mqs
