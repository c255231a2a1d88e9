#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <new>

#include "named_ready.h"
#include "oslayer/named_object.h"

namespace osl {

struct NamedMutex::Shared {
  std::atomic<uint32_t> ready;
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

int took(pthread_mutex_t* mutex, int rc) {
  if (rc == EOWNERDEAD) pthread_mutex_consistent(mutex);
  // An error-checking mutex tells its own holder EDEADLK.
  if (rc == EDEADLK) return EBUSY;
  return rc;
}

}  // namespace

NamedMutex::Shared* NamedMutex::shared() const { return static_cast<Shared*>(memory_.data()); }

int NamedMutex::attach(NamedMemory& memory, bool fresh, NamedMutex& out) {
  if (memory.size() < sizeof(Shared)) return EINVAL;
  auto* state = static_cast<Shared*>(memory.data());
  if (fresh) {
    new (&state->ready) std::atomic<uint32_t>(0);
    initNamedMutex(&state->mutex);
    markNamedReady(state->ready);
  } else if (const int rc = awaitNamedReady(state->ready)) {
    return rc;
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

int NamedMutex::open(const std::string& name, NamedMutex& out) {
  NamedMemory memory;
  if (const int rc = NamedMemory::open(name, memory)) return rc;
  return attach(memory, false, out);
}

int NamedMutex::lock() {
  if (!valid()) return EINVAL;
  return took(&shared()->mutex, pthread_mutex_lock(&shared()->mutex));
}

int NamedMutex::tryLock() {
  if (!valid()) return EINVAL;
  return took(&shared()->mutex, pthread_mutex_trylock(&shared()->mutex));
}

int NamedMutex::unlock() {
  if (!valid()) return EINVAL;
  return pthread_mutex_unlock(&shared()->mutex);
}

}  // namespace osl
