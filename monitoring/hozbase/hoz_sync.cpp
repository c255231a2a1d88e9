#include "hozbase/hoz_sync.h"

#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {

void HozMutex::Init(const char* mutexName) {
  name = mutexName;
  valid = pthread_mutex_init(&lock, nullptr) == 0 ? 1 : 0;
  pthread_mutex_init(&guard, nullptr);
  if (valid) HOZ_NOTE("Initialized mutex %p for %s", static_cast<void*>(&lock), name);
}

void HozMutex::Lock() {
  if (!valid) return;
  HOZ_NOTE("Locking mutex %p for %s", static_cast<void*>(&lock), name);
  pthread_mutex_lock(&lock);
}

void HozMutex::Unlock() {
  if (!valid) return;
  HOZ_NOTE("Unlocking mutex %p for %s", static_cast<void*>(&lock), name);
  pthread_mutex_unlock(&lock);
}

void HozMutex::LockSpecial() {
  if (!valid) return;
  HOZ_NOTE("Locking mutex %p for %s", static_cast<void*>(&lock), name);
  pthread_mutex_lock(&lock);
}

void HozMutex::UnlockSpecial() {
  if (!valid) return;
  HOZ_NOTE("Unlocking mutex %p for %s", static_cast<void*>(&lock), name);
  pthread_mutex_unlock(&lock);
}

HozMutex::~HozMutex() {
  if (!valid) return;
  pthread_mutex_lock(&guard);
  if (valid) {
    valid = 0;
    HOZ_NOTE("Destroying mutex %p for %s", static_cast<void*>(&lock), name);
    pthread_mutex_destroy(&lock);
  }
  pthread_mutex_unlock(&guard);
  pthread_mutex_destroy(&guard);
}

HozEvent::HozEvent() {
  status = pthread_cond_init(&condition, nullptr);
  if (status != 0) return;
  status = pthread_mutex_init(&mutex, nullptr);
  if (status != 0) {
    pthread_cond_destroy(&condition);
    return;
  }
  valid = 1;
}

HozEvent::~HozEvent() {
  if (!valid) return;
  pthread_cond_destroy(&condition);
  pthread_mutex_destroy(&mutex);
}

void HozEvent::wait() {
  if (!valid) return;
  pthread_mutex_lock(&mutex);
  while (!signalled) pthread_cond_wait(&condition, &mutex);
  signalled = 0;
  pthread_mutex_unlock(&mutex);
}

void HozEvent::post() {
  if (!valid) return;
  pthread_mutex_lock(&mutex);
  signalled = 1;
  pthread_cond_signal(&condition);
  pthread_mutex_unlock(&mutex);
}

void HozEvent::reset() {
  if (!valid) return;
  pthread_mutex_lock(&mutex);
  signalled = 0;
  pthread_mutex_unlock(&mutex);
}

}  // namespace hoz
