// The word a start through a subsystem carries as its requester: a number
// of this process, never an address, that the subsystem's replies and the
// purge of queued commands name the started process by.
#pragma once

#include <cstdint>

#include "hozbase/proc_info.h"

namespace hoz {

// Binds the agent's start through a subsystem: each start gets a fresh
// nonzero word and its command goes to the attached subsystem.
void BindSubsystemStarter();
// The word given to the identity's start on this thread, or 0 when it
// had none; taken once.
uint32_t TakeRequesterWord(const ProcInfo* identity);

}  // namespace hoz
