#include "shared/waiter_table.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>

#include "oslayer/futex_word.h"
#include "oslayer/spin_wait.h"
#include "oslayer/wait_cancel.h"
#include "shared/process_identity.h"
#include "shared/shared_layout.h"
#include "shared/shared_words.h"

namespace mqs {
namespace {

// Sleeping: armed, and its owner is in (or on its way into) the kernel's
// wait, so a waker must wake it there; only a sleeping entry costs a waker
// a system call.
enum State : uint32_t { kIdle = 0, kArmed = 1, kWoken = 2, kSleeping = 3 };
constexpr uint32_t kStateBits = 3;

uint32_t stateOf(uint32_t word) { return word & kStateBits; }
uint32_t withState(uint32_t word, State state) { return (word & ~kStateBits) | state; }
// A new generation: a waker that read the word before cannot change it.
uint32_t next(uint32_t word, State state) { return ((word >> 2) + 1) << 2 | state; }

// Armed or sleeping as `seen`: true once this waker made it woken (and woke
// it in the kernel when it sleeps there).
bool wakeWord(uint32_t& word, uint32_t seen) {
  const uint32_t generation = seen & ~kStateBits;
  for (;;) {
    if (__atomic_compare_exchange_n(&word, &seen, withState(seen, kWoken), false, __ATOMIC_SEQ_CST,
                                    __ATOMIC_SEQ_CST)) {
      if (stateOf(seen) == kSleeping) osl::futexWake(&word, 1);
      return true;
    }
    // Its owner went to sleep, or woke from a first sleep to watch, within
    // the same generation: still owed the wake. Any other change (woken,
    // gone, armed anew) means it looks again by itself.
    const bool waiting = stateOf(seen) == kArmed || stateOf(seen) == kSleeping;
    if ((seen & ~kStateBits) != generation || !waiting) return false;
  }
}

// Cheap enough for every wake: a process id that names no process.
bool plainlyDead(int64_t owner) { return owner > 0 && kill(owner, 0) != 0 && errno == ESRCH; }

}  // namespace

// FNV-1a, 64 bits: the same key in every process.
uint64_t WaiterTable::keyOf(std::string_view queue) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : queue) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

int WaiterTable::take(uint64_t key, bool selective) {
  const ProcessIdentity self = thisProcess();
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (uint32_t i = 0; i < kEntries; ++i) {
      WaiterEntry& entry = entries_[i];
      int64_t free = 0;
      if (!__atomic_compare_exchange_n(&entry.owner, &free, self.pid, false, __ATOMIC_ACQ_REL,
                                       __ATOMIC_RELAXED))
        continue;
      store(entry.ownerStart, self.start);
      store(entry.queueKey, key);
      store(entry.selective, uint32_t{selective});
      uint32_t used = load(used_);
      while (used < i + 1 && !__atomic_compare_exchange_n(&used_, &used, i + 1, false,
                                                          __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
      }
      return static_cast<int>(i);
    }
    if (!takeBackDead()) break;
  }
  return -1;
}

uint32_t WaiterTable::arm(int entry) {
  WaiterEntry& own = entries_[entry];
  // Only wakers change the word besides its owner, and only from armed or
  // sleeping to woken within one generation.
  const uint32_t armed = next(load(own.word), kArmed);
  __atomic_store_n(&own.word, armed, __ATOMIC_SEQ_CST);
  return armed;
}

osl::AnswerPace& WaiterTable::paceOfGets() {
  static osl::AnswerPace pace(kMostLookMicros);
  return pace;
}

namespace {

// Marks the armed entry sleeping (or finds it so) and sleeps there, at most
// `micros` (a cancellable sleep also until the cancel of waits); false once
// woken.
bool sleepMarked(uint32_t& word, uint32_t armed, int64_t micros, bool cancellable) {
  const uint32_t sleeping = withState(armed, kSleeping);
  uint32_t seen = armed;
  if (!__atomic_compare_exchange_n(&word, &seen, sleeping, false, __ATOMIC_SEQ_CST,
                                   __ATOMIC_SEQ_CST) &&
      seen != sleeping)
    return false;
  if (cancellable)
    osl::sleepUnlessCancelled(&word, sleeping, micros);
  else
    osl::futexWaitMicros(&word, sleeping, micros);
  return stateOf(load(word)) != kWoken;
}

// Armed again from sleeping, so wakers need no system call while the get
// watches; false when a waker came first.
bool armedAgain(uint32_t& word, uint32_t armed) {
  uint32_t seen = withState(armed, kSleeping);
  return __atomic_compare_exchange_n(&word, &seen, armed, false, __ATOMIC_SEQ_CST,
                                     __ATOMIC_SEQ_CST) ||
         seen == armed;
}

}  // namespace

bool WaiterTable::sleep(int entry, uint32_t armed, int64_t millis, osl::AnswerPace& pace,
                        bool cancellable, bool endsWait) {
  uint32_t& word = entries_[entry].word;
  if (millis <= 0 || stateOf(load(word)) == kWoken) return stateOf(load(word)) == kWoken;
  // A cancel teaches the pace nothing.
  const auto cancelled = [&] { return cancellable && osl::waitsCancelled(); };
  if (cancelled()) return false;
  const int64_t limit = millis * 1000;
  osl::AnswerPace::Plan plan = osl::spinCanPay() ? pace.plan() : osl::AnswerPace::Plan{};
  // A wake not due before the time runs out is not watched for.
  if (plan.sleepMicros >= limit) plan = {};
  const int64_t start = monotonicMicros();
  // Woken, or the time ran out: a short run-out teaches as an answer would.
  // A slice of a wait that goes on says nothing of when answers come.
  const auto answered = [&] {
    const bool woken = stateOf(load(word)) == kWoken;
    if (woken)
      pace.answered(monotonicMicros() - start);
    else if (endsWait)
      pace.ranOut(limit, monotonicMicros() - start);
    return woken;
  };
  if (plan.sleepMicros > 0) {
    if (!sleepMarked(word, armed, plan.sleepMicros, cancellable)) return answered();
    if (cancelled()) return false;
    pace.sleptLate(monotonicMicros() - start - plan.sleepMicros);
  }
  const int64_t looked = monotonicMicros() - start;
  const int64_t look = std::min(plan.spinUntil, limit) - looked;
  if (look > 0) {
    if (!armedAgain(word, armed) || osl::spinWhile(&word, armed, look)) return answered();
  }
  const int64_t rest = limit - (monotonicMicros() - start);
  if (rest > 0 && !cancelled()) sleepMarked(word, armed, rest, cancellable);
  if (cancelled()) return false;
  return answered();
}

bool WaiterTable::release(int entry) {
  WaiterEntry& own = entries_[entry];
  const uint32_t word = load(own.word);
  const uint32_t before = __atomic_exchange_n(&own.word, next(word, kIdle), __ATOMIC_SEQ_CST);
  const bool heldWake = stateOf(before) == kWoken && load(own.selective) == 0;
  store(own.ownerStart, int64_t{0});
  store(own.owner, int64_t{0});
  return heldWake;
}

void WaiterTable::wake(uint64_t key, uint32_t plain) {
  const uint32_t used = std::min(load(used_), kEntries);
  for (uint32_t i = 0; i < used; ++i) {
    WaiterEntry& entry = entries_[i];
    uint32_t word = __atomic_load_n(&entry.word, __ATOMIC_SEQ_CST);
    const uint32_t state = stateOf(word);
    if ((state != kArmed && state != kSleeping) || load(entry.queueKey) != key) continue;
    const bool selective = load(entry.selective) != 0;
    if (!selective) {
      if (plain == 0) continue;
      const int64_t owner = load(entry.owner);
      if (plainlyDead(owner)) {
        takeBack(static_cast<int>(i), owner);
        continue;
      }
    }
    if (wakeWord(entry.word, word) && !selective && plain != kEveryWaiter) --plain;
  }
}

void WaiterTable::wakeEntry(int entry) {
  uint32_t& word = entries_[entry].word;
  const uint32_t seen = __atomic_load_n(&word, __ATOMIC_SEQ_CST);
  if (stateOf(seen) == kArmed || stateOf(seen) == kSleeping) wakeWord(word, seen);
}

// The owner has ended: nobody else can hold the entry while it is marked.
void WaiterTable::takeBack(int entry, int64_t owner) {
  WaiterEntry& dead = entries_[entry];
  if (!__atomic_compare_exchange_n(&dead.owner, &owner, int64_t{-1}, false, __ATOMIC_ACQ_REL,
                                   __ATOMIC_RELAXED))
    return;
  __atomic_store_n(&dead.word, next(load(dead.word), kIdle), __ATOMIC_SEQ_CST);
  store(dead.ownerStart, int64_t{0});
  store(dead.owner, int64_t{0});
}

bool WaiterTable::takeBackDead() {
  bool freed = false;
  for (uint32_t i = 0; i < kEntries; ++i) {
    const int64_t owner = load(entries_[i].owner);
    const int64_t start = load(entries_[i].ownerStart);
    // A start of 0: just taken, its owner not written yet.
    if (owner <= 0 || start == 0 || processAlive({owner, start})) continue;
    takeBack(static_cast<int>(i), owner);
    freed = true;
  }
  return freed;
}

}  // namespace mqs
