// Who owns a unit of work: a process id and the process's start time, so a
// reused process id is not taken for the old owner.
#pragma once

#include <cstdint>
#include <string>

#include "oslayer_export.h"

namespace osl {

struct ProcessIdentity {
  int64_t pid = 0;
  int64_t start = 0;  // clock ticks after boot, from /proc
};

OSLAYER_EXPORT ProcessIdentity thisProcess();

// false when the process has ended (or is a zombie waiting to be reaped)
// or its id now belongs to another process.
OSLAYER_EXPORT bool processAlive(const ProcessIdentity& owner);

// The boot this machine is in (the kernel's boot id): memory that outlives
// processes but not a machine stop carries it. Empty when unknown.
OSLAYER_EXPORT std::string bootStamp();

}  // namespace osl
