/*
 * Wraps oslayer's mapping and robust-lock calls so that a failure leaves as a thrown QmgrError. A
 * caller that gets a result back therefore has a usable mapping, or holds the lock and knows
 * whether its last holder died.
 */
#include "shared/shared_memory.h"

#include <cerrno>
#include <cstring>

#include "file_store/sql.h"
#include "oslayer/c_locale.h"
#include "oslayer/robust_mutex.h"
#include "pylxtra/pyl_error_codes.h"

namespace mqs {
namespace {

bool took(const osl::RobustTake& take) {
  if (take.error != 0)
    throw QmgrError(PYLRC_RESOURCE_PROBLEM, std::string("Cannot take the queue manager's lock: ") +
                                                osl::cStrerror(take.error));
  // The lock is held from here on, also when this is true, so the caller must still unlock it.
  return take.ownerDied;
}

}  // namespace

osl::MappedFile mapShared(const std::string& path, const osl::MappedFile::SetUp& how) {
  osl::MappedFile file;
  if (const osl::MapFailure failure = osl::MappedFile::open(path, how, file)) {
    // EPERM means foreign ownership only at the kUse step; at another step the system's own text
    // is reported.
    const bool others = failure.step == osl::MapStep::kUse && failure.error == EPERM;
    const bool noRoom = failure.error == ENOSPC || failure.error == EDQUOT;
    throw QmgrError(PYLRC_TRANSPORT_FAILURE,
                    std::string("Cannot ") + osl::mapStepVerb(failure.step) + " " + path + ": " +
                        (others ? "it belongs to another user" : osl::cStrerror(failure.error)),
                    noRoom);
  }
  return file;
}

bool lockRobust(pthread_mutex_t* mutex) { return took(osl::lockRobust(mutex)); }

bool lockRobustSoon(pthread_mutex_t* mutex, int64_t spinMicros) {
  return took(osl::lockRobustSoon(mutex, spinMicros));
}

}  // namespace mqs
