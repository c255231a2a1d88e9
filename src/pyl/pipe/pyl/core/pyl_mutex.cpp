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

void PylMutex::destroy() { pthread_mutex_destroy(&native); }

// The reason is an errno value, so the operation type is the run-time library.
void recordMutexFailure(int error, int position) {
  PYL_RECORD_ERROR(PYLRC_MUTEX_FAILURE, PYLOPTYPE_CLIB, error, position, PYLETYPE_ERROR, nullptr);
}

}  // namespace pyl
