// Filling the add-on's entry buffer for a process: what the process is
// (its command line and program name) and where it runs (host name, the
// host's network name and address).
#pragma once

#include <cstdint>

namespace ezn {

// False when the process is not (or no longer) there.
bool FillEntry(char* entry, int32_t processId);

}  // namespace ezn
