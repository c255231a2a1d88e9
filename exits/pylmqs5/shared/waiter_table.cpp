#include "shared/waiter_table.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>

#include "oslayer/futex_word.h"
#include "oslayer/spin_wait.h"
#include "shared/process_identity.h"

namespace mqs {
namespace {

// Sleeping: armed, and its owner is in (or on its way into) the kernel's
// wait, so a waker must wake it there; only a sleeping entry costs a waker
// a system call.
enum State : uint32_t { kIdle = 0, kArmed = 1, kWoken = 2, kSleeping = 3 };
constexpr uint32_t kStateBits = 3;

// How long an armed get watches its word before it sleeps. A wake-up
// through the kernel costs some 20 µs and the sleeper's scheduling; in a
// request and response the answer mostly comes within this after the
// request's put, and a spin that runs out has cost at most this much CPU.
constexpr int64_t kSpinMicros = 50;

uint32_t stateOf(uint32_t word) { return word & kStateBits; }
uint32_t withState(uint32_t word, State state) { return (word & ~kStateBits) | state; }
// A new generation: a waker that read the word before cannot change it.
uint32_t next(uint32_t word, State state) { return ((word >> 2) + 1) << 2 | state; }

template <typename T>
T load(const T& value) {
  return __atomic_load_n(&value, __ATOMIC_ACQUIRE);
}
template <typename T>
void store(T& value, T to) {
  __atomic_store_n(&value, to, __ATOMIC_RELEASE);
}

// Armed or sleeping as `seen`: true once this waker made it woken (and woke
// it in the kernel when it sleeps there).
bool wakeWord(uint32_t& word, uint32_t seen) {
  const uint32_t sleeping = withState(seen, kSleeping);
  for (;;) {
    if (__atomic_compare_exchange_n(&word, &seen, withState(seen, kWoken), false, __ATOMIC_SEQ_CST,
                                    __ATOMIC_SEQ_CST)) {
      if (stateOf(seen) == kSleeping) osl::futexWake(&word, 1);
      return true;
    }
    // Its owner went to sleep meanwhile: still owed the wake. Any other
    // change (woken, gone, armed anew) means it looks again by itself.
    if (seen != sleeping) return false;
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

osl::AdaptiveSpin& WaiterTable::spinOfGets() {
  static osl::AdaptiveSpin spin(kSpinMicros);
  return spin;
}

bool WaiterTable::sleep(int entry, uint32_t armed, int64_t millis, osl::AdaptiveSpin& spin) {
  WaiterEntry& own = entries_[entry];
  if (millis <= 0) return stateOf(load(own.word)) == kWoken;
  // A wake during the spin finds the entry armed and leaves it woken.
  // Otherwise the get marks itself sleeping before it sleeps; a waker that
  // came first makes the mark fail, so no wake falls between the two.
  const uint32_t sleeping = withState(armed, kSleeping);
  uint32_t word = load(own.word);
  if (word == armed && !spin.watch(&own.word, armed) &&
      __atomic_compare_exchange_n(&own.word, &word, sleeping, false, __ATOMIC_SEQ_CST,
                                  __ATOMIC_SEQ_CST))
    word = sleeping;
  // Also a get that sleeps again without arming anew.
  if (word == sleeping) osl::futexWait(&own.word, sleeping, millis);
  return stateOf(load(own.word)) == kWoken;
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
