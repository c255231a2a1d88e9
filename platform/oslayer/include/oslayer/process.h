// Process identity: computer name, process and thread ids, recursive
// process mutexes.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "oslayer_export.h"

namespace osl {

// First label of the host name, cut to 15 characters.
OSLAYER_EXPORT std::string computerName();

OSLAYER_EXPORT uint32_t processId();

// When the process of the id started, in clock ticks after boot (from
// /proc); -1 when no process runs under the id (a zombie counts as ended).
// The same id with another start time is another process.
OSLAYER_EXPORT int64_t processStartTime(int64_t pid);

// Whether a process runs under the id that had started by `seconds` (since
// the epoch, with two seconds' slack for tick rounding): the owner of
// something made then, not a later process that reuses the id. An id whose
// /proc entry cannot be read counts as such unless the kernel knows no
// process under it: what it owns is removed on a no.
OSLAYER_EXPORT bool processRanAt(int64_t pid, int64_t seconds);

// Starts argv[0] (looked up in PATH when it holds no slash) with the given
// argument vector, never through a shell, in a session of its own, with
// standard input from /dev/null and no descriptor above 2 inherited. 0 and
// the child's id, or the errno of the failure (ENOENT for a missing
// program). The caller reaps the child when it ends.
OSLAYER_EXPORT int spawnDetached(const std::vector<std::string>& argv, int64_t& pid);

// The ids of the processes that run now, from /proc.
OSLAYER_EXPORT std::vector<int64_t> runningProcesses();

// The kernel's id of the calling thread.
OSLAYER_EXPORT uint64_t threadId();

// Full path of the running program, empty when unknown.
OSLAYER_EXPORT std::string programPath();

// A process-wide mutex that its owner may take again, as the mutexes of the
// system's original platform are.
using RecursiveMutex = std::recursive_mutex;

}  // namespace osl
