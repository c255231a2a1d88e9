// A mutex with a name, shared between processes: one creates it and
// publishes its LockInfo, the others open it from that record. A holder
// that dies leaves it "abandoned" to the next taker.
#pragma once

#include <cstdint>

#include "hozbase/kernel_names.h"
#include "oslayer/named_object.h"

namespace hoz {

class Lock {
 public:
  explicit Lock(int kind);
  explicit Lock(const LockInfo& stored);
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  // The creator of a unique name removes it, so nobody opens it later.
  void Clean();
  // 0 owned, 2 failed.
  int lock();
  // The same for a lock held only moments at a time: it watches the lock a
  // short while before it sleeps, so that neither side's release has to
  // wake the other through the kernel.
  int lockSoon();
  // lockSoon for a taker that must not wait on another process for long:
  // 0 owned, 3 held elsewhere all that time, 2 failed.
  int lockWithin(int64_t millis);
  // 0 owned, 1 owned after its holder died, 3 held elsewhere, 2 failed.
  int lock_nowait();
  // Non-zero when released; 0 (LastError set) otherwise.
  int unlock();
  int IsValid(int* lastError) const;
  // A made lock that failed as one another version laid out, or a damaged
  // one, set up afresh in place (for a caller that knows nobody uses it):
  // valid afterwards, or LastError set.
  void RenewForeign();
  void GetInfo(LockInfo* out) const { *out = info; }
  void ClearReference() { LockReference = 0; }
  void Print() const;

  int valid = 0;
  int LastError = 0;
  int LockReference = 0;
  LockInfo info;

 private:
  // The result of a take: 0 owned (also after its holder died), 2 failed.
  int taken(int rc);
  // Watches, then sleeps on the lock: without limit for negative `millis`.
  int takeSoon(int64_t millis);
  osl::NamedMutex hMutex;
};

}  // namespace hoz
