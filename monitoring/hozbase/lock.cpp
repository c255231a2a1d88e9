#include "hozbase/lock.h"

#include <cerrno>

#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

// Looks before a sleep on the lock: a few tens of microseconds, far longer
// than a ring's holder keeps it, far shorter than a sleep and a wake.
constexpr int kLooks = 1000;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

Lock::Lock(int kind) : info(kind) {
  bool existed = false;
  const int rc = osl::NamedMutex::create(info.key.text(), ObjectAccess(), hMutex, existed);
  if (rc != 0) {
    LastError = rc;
    HOZ_ERROR_NOTE("FAILED_CREATEMUTEX, %s %d", info.key.name, rc);
    return;
  }
  valid = 1;
}

Lock::Lock(const LockInfo& stored) : LockReference(1), info(stored) {
  const int rc = osl::NamedMutex::open(info.key.text(), hMutex, ObjectAccess());
  if (rc != 0) {
    LastError = rc;
    HOZ_ERROR_NOTE("FAILED_OPENMUTEX, %s %d", info.key.text().c_str(), rc);
    return;
  }
  valid = 1;
}

void Lock::RenewForeign() {
  if (valid) return;
  const int rc = osl::NamedMutex::renew(info.key.text(), ObjectAccess(), hMutex);
  LastError = rc;
  if (rc != 0) {
    HOZ_ERROR_NOTE("FAILED_CREATEMUTEX, %s %d", info.key.name, rc);
    return;
  }
  valid = 1;
}

Lock::~Lock() { Clean(); }

void Lock::Clean() {
  if (!valid) return;
  hMutex.close();
  if (LockReference == 0 && UniqueKind(info.key.kind)) osl::unlinkNamed(info.key.text());
  valid = 0;
}

// The key is traced with every take and release, but only looked at when
// notes are on: a record's write takes and releases its queue's lock.
int Lock::lock() {
  if (HOZ_NOTES_ON()) info.Print();
  return taken(hMutex.lock());
}

int Lock::lockSoon() { return takeSoon(-1); }

int Lock::lockWithin(int64_t millis) { return takeSoon(millis < 0 ? 0 : millis); }

int Lock::takeSoon(int64_t millis) {
  if (HOZ_NOTES_ON()) info.Print();
  for (int look = 0; look < kLooks; ++look) {
    if (!hMutex.held()) {
      const int rc = hMutex.tryLock();
      if (rc != EBUSY) return taken(rc);
    }
    relax();
  }
  if (millis < 0) return taken(hMutex.lock());
  const int rc = hMutex.lockFor(millis);
  if (rc == ETIMEDOUT) {
    HOZ_NOTE("Lock held elsewhere for %d ms", static_cast<int>(millis));
    return 3;
  }
  return taken(rc);
}

int Lock::taken(int rc) {
  if (rc == EOWNERDEAD) {
    HOZ_ERROR_NOTE("Process terminated, assume locked");
    return 0;
  }
  if (rc != 0) {
    LastError = rc;
    HOZ_ERROR_NOTE("FAILED_WAITFORSINGLEOBJECT, %d", rc);
    return 2;
  }
  return 0;
}

int Lock::lock_nowait() {
  if (HOZ_NOTES_ON()) info.Print();
  const int rc = hMutex.tryLock();
  if (rc == 0) return 0;
  if (rc == EOWNERDEAD) return 1;
  if (rc == EBUSY) return 3;
  LastError = rc;
  HOZ_ERROR_NOTE("FAILED_WAITFORSINGLEOBJECT, %d", rc);
  return 2;
}

int Lock::unlock() {
  if (HOZ_NOTES_ON()) info.Print();
  const int rc = hMutex.unlock();
  if (rc != 0) {
    LastError = rc;
    HOZ_ERROR_NOTE("FAILED_RELEASEMUTEX, %d", rc);
    return 0;
  }
  return 1;
}

int Lock::IsValid(int* lastError) const {
  if (lastError) *lastError = LastError;
  return valid;
}

void Lock::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("valid = %d", valid);
  HOZ_NOTE("LockReference = %d", LockReference);
  HOZ_NOTE("hMutex = %p", static_cast<const void*>(&hMutex));
  HOZ_NOTE("LastError = %d", LastError);
  info.Print();
}

}  // namespace hoz
