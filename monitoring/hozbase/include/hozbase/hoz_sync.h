// Process-local mutex and event of the monitoring programs' threads.
#pragma once

#include <pthread.h>

namespace hoz {

// Usable after Init; every operation of one that is not valid does nothing.
class HozMutex {
 public:
  HozMutex() = default;
  ~HozMutex();
  HozMutex(const HozMutex&) = delete;
  HozMutex& operator=(const HozMutex&) = delete;

  // The name is borrowed and must outlive the mutex.
  void Init(const char* name);
  void Lock();
  void Unlock();
  // The same under trace blocks of their own.
  void LockSpecial();
  void UnlockSpecial();
  int IsValid() const { return valid; }

 private:
  pthread_mutex_t guard{};
  pthread_mutex_t lock{};
  const char* name = nullptr;
  int valid = 0;
};

// Auto-reset with one pending flag: posts before a wait count as one.
class HozEvent {
 public:
  HozEvent();
  ~HozEvent();
  HozEvent(const HozEvent&) = delete;
  HozEvent& operator=(const HozEvent&) = delete;

  void wait();
  void post();
  void reset();
  int IsValid() const { return valid; }

 private:
  pthread_cond_t condition{};
  pthread_mutex_t mutex{};
  int status = 0;
  int signalled = 0;
  int valid = 0;
};

}  // namespace hoz
