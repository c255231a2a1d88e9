#include <linux/futex.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <ctime>
#include <new>

#include "named_ready.h"
#include "oslayer/named_object.h"
#include "oslayer/process.h"

namespace osl {

// `owner` is the kernel id of the holding thread (unique on the machine),
// so a release by another thread is refused before the mutex sees it.
struct NamedMutex::Shared {
  std::atomic<uint32_t> ready;
  std::atomic<int64_t> owner;
  pthread_mutex_t mutex;
};

namespace {

// Robust, so a holder that dies frees it; error-checking, so a thread that
// does not hold it cannot release it.
void initNamedMutex(pthread_mutex_t* mutex) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
  pthread_mutex_init(mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

int64_t self() { return static_cast<int64_t>(threadId()); }

}  // namespace

NamedMutex::Shared* NamedMutex::shared() const { return static_cast<Shared*>(memory_.data()); }

int NamedMutex::attach(NamedMemory& memory, bool fresh, NamedMutex& out, bool foreign) {
  if (memory.size() < sizeof(Shared)) return EINVAL;
  auto* state = static_cast<Shared*>(memory.data());
  bool setUp = fresh;
  if (fresh) {
    new (&state->ready) std::atomic<uint32_t>(0);
  } else if (const int rc = foreign ? takeOverForeign(state->ready, setUp)
                                    : awaitOrTakeOver(state->ready, setUp)) {
    return rc;
  }
  if (setUp) {
    new (&state->owner) std::atomic<int64_t>(0);
    initNamedMutex(&state->mutex);
    markNamedReady(state->ready);
  }
  out.memory_ = std::move(memory);
  return 0;
}

int NamedMutex::create(const std::string& name, const NamedAccess& access, NamedMutex& out,
                       bool& existed) {
  NamedMemory memory;
  if (const int rc = NamedMemory::create(name, sizeof(Shared), access, memory, existed)) return rc;
  return attach(memory, !existed, out);
}

int NamedMutex::renew(const std::string& name, const NamedAccess& access, NamedMutex& out) {
  NamedMemory memory;
  bool existed = false;
  if (const int rc = NamedMemory::create(name, sizeof(Shared), access, memory, existed)) return rc;
  return attach(memory, !existed, out, true);
}

int NamedMutex::open(const std::string& name, NamedMutex& out, const NamedAccess& access) {
  NamedMemory memory;
  if (const int rc = NamedMemory::open(name, memory, access)) return rc;
  return attach(memory, false, out);
}

int NamedMutex::took(int rc) {
  Shared* state = shared();
  if (rc == EOWNERDEAD) pthread_mutex_consistent(&state->mutex);
  if (rc == 0 || rc == EOWNERDEAD) state->owner.store(self(), std::memory_order_relaxed);
  // An error-checking mutex tells its own holder EDEADLK.
  if (rc == EDEADLK) return EBUSY;
  return rc;
}

int NamedMutex::lock() {
  if (!valid()) return EINVAL;
  return took(pthread_mutex_lock(&shared()->mutex));
}

int NamedMutex::lockFor(int64_t millis) {
  if (!valid()) return EINVAL;
  // The wall clock, which timedlock takes (and the thread checker knows;
  // it does not know clocklock): a clock step only lengthens or shortens
  // one short wait.
  timespec until{};
  clock_gettime(CLOCK_REALTIME, &until);
  const int64_t nanos = until.tv_nsec + (millis > 0 ? millis : 0) % 1000 * 1000000;
  until.tv_sec += (millis > 0 ? millis : 0) / 1000 + nanos / 1000000000;
  until.tv_nsec = nanos % 1000000000;
  return took(pthread_mutex_timedlock(&shared()->mutex, &until));
}

int NamedMutex::tryLock() {
  if (!valid()) return EINVAL;
  return took(pthread_mutex_trylock(&shared()->mutex));
}

// The futex word of a robust mutex carries its holder's thread id; when a
// holder dies the kernel clears the id and sets the owner-died bit.
bool NamedMutex::held() const {
  static_assert(offsetof(pthread_mutex_t, __data.__lock) == 0);
  if (!valid()) return false;
  const auto* word = reinterpret_cast<const int*>(&shared()->mutex);
  return (static_cast<uint32_t>(__atomic_load_n(word, __ATOMIC_ACQUIRE)) & FUTEX_TID_MASK) != 0;
}

int NamedMutex::unlock() {
  if (!valid()) return EINVAL;
  Shared* state = shared();
  if (state->owner.load(std::memory_order_relaxed) != self()) return EPERM;
  state->owner.store(0, std::memory_order_relaxed);
  const int rc = pthread_mutex_unlock(&state->mutex);
  if (rc != 0) state->owner.store(self(), std::memory_order_relaxed);
  return rc;
}

}  // namespace osl
