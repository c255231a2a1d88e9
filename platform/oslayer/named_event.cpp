#include <atomic>
#include <cerrno>
#include <ctime>
#include <new>

#include "named_ready.h"
#include "oslayer/futex_word.h"
#include "oslayer/named_object.h"

namespace osl {

// A futex word rather than a condition variable: a waiter that dies leaves
// nothing behind that a later raise would wait for.
struct NamedEvent::Shared {
  std::atomic<uint32_t> ready;
  uint32_t manualReset;
  std::atomic<uint32_t> signalled;
};

namespace {

int64_t monotonicMillis() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

uint32_t* wordOf(std::atomic<uint32_t>& word) { return reinterpret_cast<uint32_t*>(&word); }

}  // namespace

NamedEvent::Shared* NamedEvent::shared() const { return static_cast<Shared*>(memory_.data()); }

int NamedEvent::attach(NamedMemory& memory, Opening opening, bool manualReset, NamedEvent& out) {
  if (memory.size() < sizeof(Shared)) return EINVAL;
  auto* state = static_cast<Shared*>(memory.data());
  bool setUp = opening == Opening::fresh;
  if (setUp) {
    new (&state->ready) std::atomic<uint32_t>(0);
  } else if (const int rc = opening == Opening::existing ? awaitOrTakeOver(state->ready, setUp)
                                                         : awaitNamedReady(state->ready)) {
    return rc;
  }
  if (setUp) {
    state->manualReset = manualReset ? 1 : 0;
    new (&state->signalled) std::atomic<uint32_t>(0);
    markNamedReady(state->ready);
  }
  out.memory_ = std::move(memory);
  return 0;
}

int NamedEvent::create(const std::string& name, bool manualReset, const NamedAccess& access,
                       NamedEvent& out, bool& existed) {
  NamedMemory memory;
  if (const int rc = NamedMemory::create(name, sizeof(Shared), access, memory, existed)) return rc;
  return attach(memory, existed ? Opening::existing : Opening::fresh, manualReset, out);
}

int NamedEvent::open(const std::string& name, NamedEvent& out, const NamedAccess& access) {
  NamedMemory memory;
  if (const int rc = NamedMemory::open(name, memory, access)) return rc;
  return attach(memory, Opening::unknownKind, false, out);
}

int NamedEvent::set() {
  if (!valid()) return EINVAL;
  shared()->signalled.store(1, std::memory_order_release);
  futexWake(wordOf(shared()->signalled), shared()->manualReset ? INT32_MAX : 1);
  return 0;
}

int NamedEvent::reset() {
  if (!valid()) return EINVAL;
  shared()->signalled.store(0, std::memory_order_release);
  return 0;
}

int NamedEvent::wait(int64_t millis) {
  if (!valid()) return EINVAL;
  Shared* state = shared();
  const int64_t until = millis < 0 ? 0 : monotonicMillis() + millis;
  for (;;) {
    // The word lies in memory another process can write: any value but 0
    // counts as set, or a stray one would make the wait below return at
    // once for ever.
    if (state->manualReset) {
      if (state->signalled.load(std::memory_order_acquire)) return 0;
    } else if (state->signalled.exchange(0, std::memory_order_acq_rel) != 0) {
      return 0;
    }
    // A set wakes the sleeper; nothing else is due while no limit runs.
    if (millis < 0) {
      futexWaitUntilWoken(wordOf(state->signalled), 0);
      continue;
    }
    const int64_t left = until - monotonicMillis();
    if (left <= 0) return ETIMEDOUT;
    futexWait(wordOf(state->signalled), 0, left);
  }
}

}  // namespace osl
