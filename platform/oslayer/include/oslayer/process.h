// Process identity: computer name, process and thread ids, recursive
// process mutexes.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "oslayer_export.h"

namespace osl {

// First label of the host name, cut to 15 characters.
OSLAYER_EXPORT std::string computerName();

OSLAYER_EXPORT uint32_t processId();

// The kernel's id of the calling thread.
OSLAYER_EXPORT uint64_t threadId();

// Full path of the running program, empty when unknown.
OSLAYER_EXPORT std::string programPath();

// A process-wide mutex that its owner may take again, as the mutexes of the
// system's original platform are.
using RecursiveMutex = std::recursive_mutex;

}  // namespace osl
