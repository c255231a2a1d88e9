// Filling the add-on's entry buffer for a process: what the process is
// (its command line and program name) and where it runs (host name, the
// host's network name and address).
#pragma once

#include <cstdint>

namespace ezn {

// False when the process is not (or no longer) there.
bool FillEntry(char* entry, int32_t processId);
void PutWord(char* entry, int offset, uint32_t value);
uint32_t GetWord(const char* entry, int offset);

}  // namespace ezn
