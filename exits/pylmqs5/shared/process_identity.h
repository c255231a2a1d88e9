// Who owns a unit of work: a process id and the process's start time, so a
// reused process id is not taken for the old owner.
#pragma once

#include <cstdint>

namespace mqs {

struct ProcessIdentity {
  int64_t pid = 0;
  int64_t start = 0;  // clock ticks after boot, from /proc
};

ProcessIdentity thisProcess();

// false when the process has ended (or is a zombie waiting to be reaped)
// or its id now belongs to another process.
bool processAlive(const ProcessIdentity& owner);

}  // namespace mqs
