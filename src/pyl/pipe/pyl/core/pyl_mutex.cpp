#include "core/pyl_mutex.h"

#include "core/record_error.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {

int PylMutex::init() {
  pthread_mutexattr_t attributes;
  int rc = pthread_mutexattr_init(&attributes);
  if (rc != 0) return rc;
  rc = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  if (rc == 0) rc = pthread_mutex_init(&native, &attributes);
  pthread_mutexattr_destroy(&attributes);
  return rc;
}

int PylMutex::wait() { return pthread_mutex_lock(&native); }
int PylMutex::release() { return pthread_mutex_unlock(&native); }
void PylMutex::destroy() { pthread_mutex_destroy(&native); }

namespace {
// The reason is an errno value, so the operation type is the run-time library.
void recordMutexFailure(int error, int position) {
  PYL_RECORD_ERROR(PYLRC_MUTEX_FAILURE, PYLOPTYPE_CLIB, error, position, PYLETYPE_ERROR, nullptr);
}
}  // namespace

ScopedMutexWait::ScopedMutexWait(PylMutex& mutex) : ScopedMutexWait(mutex, true) {}

ScopedMutexWait::ScopedMutexWait(PylMutex& mutex, bool take) : mutex_(mutex) {
  if (!take) {
    ok_ = true;
    return;
  }
  int rc = mutex_.wait();
  if (rc != 0) {
    recordMutexFailure(rc, PYL_POS_MUTEX_WAIT);
    return;
  }
  taken_ = ok_ = true;
}

ScopedMutexWait::~ScopedMutexWait() {
  if (!taken_) return;
  int rc = mutex_.release();
  if (rc != 0) recordMutexFailure(rc, PYL_POS_MUTEX_RELEASE);
}

}  // namespace pyl
