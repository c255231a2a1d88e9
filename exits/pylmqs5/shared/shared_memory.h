// The queue manager's side of the memory its processes map from files:
// oslayer's mappings and robust locks, with their failures turned into
// QmgrError.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <string>

#include "oslayer/mapped_file.h"

namespace mqs {

// Throws QmgrError: "Cannot <what> <path>: <error>".
osl::MappedFile mapShared(const std::string& path, const osl::MappedFile::SetUp& how);

// Both true when the last holder died holding the lock (what it guarded
// may be half changed); a lock that cannot be taken throws QmgrError.
bool lockRobust(pthread_mutex_t* mutex);
bool lockRobustSoon(pthread_mutex_t* mutex, int64_t spinMicros);

}  // namespace mqs
