#include "hozbase/notify.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

std::atomic<int64_t> waitMillis{5000};

EventInfo infoFor(int kind, int withMutex) {
  if (kind == 2) return EventInfo(2, 1, 2, withMutex);
  return EventInfo(kind, 12, 16, withMutex);
}

}  // namespace

void SetNotifyWaitMillisForTesting(int64_t millis) { waitMillis.store(millis); }

Notify::Notify(int kind, int withMutex) : info(infoFor(kind, withMutex)) { createObjects(); }

Notify::Notify(const EventInfo& stored) : NotifyReference(1), info(stored) { openObjects(); }

Notify::~Notify() { Clean(); }

bool Notify::fail(const char* format, const char* name, int rc) {
  LastError = rc;
  if (name)
    HOZ_ERROR_NOTE(format, name, rc);
  else
    HOZ_ERROR_NOTE(format, rc);
  hEvent.close();
  hMutex.close();
  hReady.close();
  return false;
}

void Notify::createObjects() {
  bool existed = false;
  const osl::NamedAccess& access = ObjectAccess();
  if (int rc = osl::NamedEvent::create(info.event.text(), false, access, hEvent, existed)) {
    fail("FAILED_CREATEEVENT, %s %d", info.event.name, rc);
    return;
  }
  if (info.withMutex) {
    if (int rc = osl::NamedMutex::create(info.mutex.text(), access, hMutex, existed)) {
      fail("FAILED_CREATEMUTEX, %s %d", info.mutex.name, rc);
      return;
    }
    if (int rc = osl::NamedEvent::create(info.ready.text(), true, access, hReady, existed)) {
      fail("FAILED_CREATEEVENT, %s %d", info.ready.name, rc);
      return;
    }
  }
  valid = 1;
}

void Notify::openObjects() {
  if (int rc = osl::NamedEvent::open(info.event.text(), hEvent, ObjectAccess())) {
    fail("FAILED_OPENEVENT, %s %d", info.event.text().c_str(), rc);
    return;
  }
  if (info.withMutex) {
    if (int rc = osl::NamedMutex::open(info.mutex.text(), hMutex, ObjectAccess())) {
      fail("FAILED_OPENMUTEX, %s %d", info.mutex.text().c_str(), rc);
      return;
    }
    // Held or free, the partner goes on; only a failed test ends it.
    const int taken = hMutex.tryLock();
    holding_ = taken == 0 || taken == EOWNERDEAD;
    if (taken != 0 && taken != EOWNERDEAD && taken != EBUSY) {
      fail("FAILED_WAITFORSINGLEOBJECT, %d", nullptr, taken);
      return;
    }
    if (int rc = osl::NamedEvent::open(info.ready.text(), hReady, ObjectAccess())) {
      fail("FAILED_OPENEVENT, %d", nullptr, rc);
      return;
    }
    if (int rc = hReady.set()) {
      fail("FAILED_SETEVENT, %d", nullptr, rc);
      return;
    }
  }
  valid = 1;
}

// A robust mutex stays on its holder's list until it is released: unmapped
// while held, the kernel would mark whatever lies at its address later, when
// the holder ends. One another thread holds keeps its mapping for good.
void Notify::releaseMutex() {
  if (holding_ && hMutex.unlock() != 0) {
    static std::mutex keptGuard;
    static auto* kept = new std::vector<osl::NamedMutex>;
    std::lock_guard<std::mutex> hold(keptGuard);
    kept->push_back(std::move(hMutex));
  }
  holding_ = false;
  hMutex.close();
}

void Notify::Clean() {
  if (!valid) return;
  hEvent.close();
  releaseMutex();
  hReady.close();
  if (NotifyReference == 0) {
    if (UniqueKind(info.event.kind)) osl::unlinkNamed(info.event.text());
    if (info.withMutex && UniqueKind(info.mutex.kind)) osl::unlinkNamed(info.mutex.text());
    if (info.withMutex && UniqueKind(info.ready.kind)) osl::unlinkNamed(info.ready.text());
  }
  valid = 0;
}

int Notify::raise() {
  if (int rc = hEvent.set()) {
    LastError = rc;
    HOZ_ERROR_NOTE("FAILED_SETEVENT, %d", rc);
    return 0;
  }
  return 1;
}

int Notify::raiseTerminate() {
  if (info.withMutex) {
    if (int rc = hMutex.unlock()) {
      LastError = rc;
      HOZ_ERROR_NOTE("FAILED_RELEASEMUTEX, %d", rc);
    } else {
      holding_ = false;
    }
  }
  return raise();
}

int Notify::wait1() {
  if (int rc = hEvent.wait(-1)) {
    LastError = rc;
    HOZ_ERROR_NOTE("FAILED_WAITFORSINGLEOBJECT, %d", rc);
    return 2;
  }
  return 0;
}

int Notify::wait() { return waitFor(waitMillis.load()); }

int Notify::waitFor(int64_t millis) {
  const int waited = hEvent.wait(millis);
  if (waited != 0 && waited != ETIMEDOUT) {
    LastError = waited;
    HOZ_ERROR_NOTE("FAILED_WAITFORSINGLEOBJECT, %d", waited);
    return 2;
  }
  const int quiet = waited == ETIMEDOUT ? 3 : 0;
  if (!info.withMutex) return quiet;
  const int partner = partnerState();
  return partner == 0 ? quiet : partner;
}

int Notify::partnerState() {
  if (partnerGone_) return 1;
  // The ready event resets only by hand, and nobody does: once seen set it
  // need not be read again on every record.
  if (!partnerReady_) {
    const int ready = hReady.wait(0);
    if (ready == ETIMEDOUT) return 0;
    if (ready != 0) {
      LastError = ready;
      HOZ_ERROR_NOTE("FAILED_WAITFORSINGLEOBJECT, %d", ready);
      return 2;
    }
    partnerReady_ = true;
  }
  // The partner holds its mutex while it lives: a look at the lock word,
  // without a take, tells so on every record. A take that succeeds (or
  // finds the holder dead) means it has gone.
  if (hMutex.held()) return 0;
  const int taken = hMutex.tryLock();
  if (taken == 0 || taken == EOWNERDEAD) {
    partnerGone_ = true;
    holding_ = true;
    return 1;
  }
  if (taken == EBUSY) return 0;
  LastError = taken;
  HOZ_ERROR_NOTE("FAILED_WAITFORSINGLEOBJECT, %d", taken);
  return 2;
}

int Notify::partnerGoneLooked() {
  return valid && NotifyReference == 0 && info.withMutex && partnerState() == 1 ? 1 : 0;
}

int Notify::IsValid(int* lastError) const {
  if (lastError) *lastError = LastError;
  return valid;
}

void Notify::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("valid = %d", valid);
  HOZ_NOTE("NotifyReference = %d", NotifyReference);
  HOZ_NOTE("hEvent = %p", static_cast<const void*>(&hEvent));
  HOZ_NOTE("hMutex = %p", static_cast<const void*>(&hMutex));
  HOZ_NOTE("hReady = %p", static_cast<const void*>(&hReady));
  HOZ_NOTE("LastError = %d", LastError);
  info.Print();
}

}  // namespace hoz
