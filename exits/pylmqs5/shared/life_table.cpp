#include "shared/life_table.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

#include "oslayer/futex_word.h"
#include "oslayer/robust_mutex.h"
#include "shared/shared_words.h"

namespace mqs {

namespace {

constexpr uint32_t kReady = 0x4C495645;  // "LIVE"

void add(futex_waitv* waiters, int& count, uint32_t* word, uint32_t value, bool shared) {
  waiters[count].uaddr = reinterpret_cast<uintptr_t>(word);
  waiters[count].val = value;
  waiters[count].flags = FUTEX_32 | (shared ? 0 : FUTEX_PRIVATE_FLAG);
  ++count;
}

timespec monotonicAfter(int64_t millis) {
  timespec at{};
  clock_gettime(CLOCK_MONOTONIC, &at);
  const int64_t nanos = at.tv_nsec + (millis % 1000) * 1000000;
  at.tv_sec += static_cast<time_t>(millis / 1000 + nanos / 1000000000);
  at.tv_nsec = static_cast<long>(nanos % 1000000000);
  return at;
}

}  // namespace

bool LifeTable::isSetUp() const { return load(ready_) == kReady; }

void LifeTable::setUp() {
  for (LifeEntry& entry : entries_) {
    osl::initRobustMutex(&entry.lock);
    entry.pid = 0;
    entry.start = 0;
    entry.left = 0;
  }
  missing_ = 0;
  store(ready_, kReady);
}

// glibc keeps a robust mutex's futex word (owner's thread id, waiters and
// owner-died bits, as the kernel's robust-futex protocol has it) first.
uint32_t* LifeTable::wordOf(int entry) {
  return reinterpret_cast<uint32_t*>(&entries_[entry].lock.__data.__lock);
}

void LifeTable::changed() {
  __atomic_add_fetch(&changes_, 1, __ATOMIC_SEQ_CST);
  osl::futexWake(&changes_, INT_MAX);
}

int LifeTable::enter() {
  const osl::ProcessIdentity self = osl::thisProcess();
  // The process's own left entry first: no other may take it.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < kEntries; ++i) {
      LifeEntry& entry = entries_[i];
      const bool own = load(entry.pid) == self.pid && load(entry.start) == self.start;
      if (load(*wordOf(i)) != 0 || (pass == 0) != (load(entry.left) == 1 && own)) continue;
      const osl::RobustTake take = osl::tryLockRobust(&entry.lock);
      if (take.error != 0) continue;
      // Taken from under another's end or leave: that one is still to be
      // seen to, by whoever watches.
      if (take.ownerDied || (load(entry.left) == 1 && !own)) {
        store(entry.left, 1u);
        pthread_mutex_unlock(&entry.lock);
        continue;
      }
      store(entry.pid, self.pid);
      store(entry.start, self.start);
      store(entry.left, 0u);
      changed();
      return i;
    }
  }
  enterMissing();
  return -1;
}

void LifeTable::enterMissing() {
  __atomic_add_fetch(&missing_, 1, __ATOMIC_SEQ_CST);
  changed();
}

void LifeTable::leave(int entry) {
  store(entries_[entry].left, 1u);
  pthread_mutex_unlock(&entries_[entry].lock);
  changed();
}

bool LifeTable::missing() const { return load(missing_) != 0; }

osl::ProcessIdentity LifeTable::holder(int entry) const {
  return {load(entries_[entry].pid), load(entries_[entry].start)};
}

bool LifeTable::claim(int entry, const osl::ProcessIdentity& owner) {
  LifeEntry& at = entries_[entry];
  const osl::RobustTake take = osl::tryLockRobust(&at.lock);
  if (take.error != 0) return false;
  // The kernel's mark is gone once the lock is taken: a left mark keeps
  // the entry to be seen to until it is.
  if (take.ownerDied) store(at.left, 1u);
  const osl::ProcessIdentity now = holder(entry);
  if (now.pid == owner.pid && now.start == owner.start) return true;
  pthread_mutex_unlock(&at.lock);
  changed();
  return false;
}

void LifeTable::release(int entry, bool recovered, bool processEnded) {
  LifeEntry& at = entries_[entry];
  if (recovered && processEnded) {
    store(at.left, 0u);
    store(at.pid, int64_t{0});
    store(at.start, int64_t{0});
  }
  pthread_mutex_unlock(&at.lock);
  changed();
}

bool LifeTable::canSleep() {
  // No words: a kernel with the call refuses them as invalid; one without
  // it, or a filter that forbids it, answers otherwise.
  return syscall(SYS_futex_waitv, nullptr, 0, 0, nullptr, 0) < 0 && errno == EINVAL;
}

LifeTable::Scan LifeTable::sleep(int own, uint32_t* stop, uint32_t stopSeen, int64_t looseMillis,
                                 Mourned& mourned) {
  Scan scan;
  const osl::ProcessIdentity self = osl::thisProcess();
  futex_waitv waiters[kEntries + 2] = {};
  int count = 0;
  add(waiters, count, stop, stopSeen, false);
  add(waiters, count, &changes_, load(changes_), true);
  for (int i = 0; i < kEntries; ++i) {
    if (i == own) continue;
    uint32_t* word = wordOf(i);
    uint32_t seen = load(*word);
    // A held word gets the waiters bit, so that the kernel wakes a sleeper
    // when its holder ends (and glibc when it lets go).
    while ((seen & FUTEX_TID_MASK) != 0 && (seen & (FUTEX_OWNER_DIED | FUTEX_WAITERS)) == 0 &&
           !__atomic_compare_exchange_n(word, &seen, seen | FUTEX_WAITERS, false, __ATOMIC_ACQ_REL,
                                        __ATOMIC_ACQUIRE)) {
    }
    if ((seen & FUTEX_TID_MASK) != 0 && (seen & FUTEX_OWNER_DIED) == 0) seen |= FUTEX_WAITERS;
    const osl::ProcessIdentity owner = holder(i);
    const bool ownProcess = owner.pid == self.pid && owner.start == self.start;
    const bool leftThere = seen == 0 && load(entries_[i].left) == 1 && !ownProcess;
    const bool ended = (seen & FUTEX_OWNER_DIED) != 0 || (leftThere && !osl::processAlive(owner));
    if (!ended) mourned.reset(i);
    if (ended && !mourned[i]) {
      mourned.set(i);
      scan.ended = i;
      return scan;
    }
    if (leftThere && !ended) scan.loose = true;
    if (!ownProcess) add(waiters, count, word, seen, true);
  }
  if (missing()) scan.loose = true;
  const timespec deadline = monotonicAfter(looseMillis);
  const long rc = syscall(SYS_futex_waitv, waiters, count, 0, scan.loose ? &deadline : nullptr,
                          CLOCK_MONOTONIC);
  if (rc < 0 && errno != EAGAIN && errno != ETIMEDOUT && errno != EINTR) scan.unsupported = true;
  return scan;
}

}  // namespace mqs
