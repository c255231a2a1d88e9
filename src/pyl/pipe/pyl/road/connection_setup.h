// Opening and closing a connection of the calling thread inside the core:
// the set-up sequence behind the initialise calls and its reverse. The
// exported calls add their gate, checks and error profile around these.
#pragma once

#include <cstdint>

#include "pyl/pyl_appdef.h"
#include "pyl/pyl_types.h"

namespace pyl {

// Creates a connection of the calling thread and sets it up: environment,
// initialisation record and exit lists, configuration, exits, the client's
// input queue name, route cache, message-format cache. initType: the
// element type in the low 16 bits, PYLINIT_SPI for a service-provider
// initialisation. On success *handle holds the connection and 1 is
// returned; on failure the connection made so far is closed, *handle is 0,
// and 0 is returned with the first error still recorded.
int32_t connectionInitialize(uint32_t initType, const PYLAPPDEF* appDef, HPYL* handle);

// Closes a connection of the calling thread: caches, unit of work, service
// exits, routes, the other exits, its memory, and the thread's themes and
// context when it was the thread's last connection. 1, or 0 for a handle
// that leads to no connection of the thread.
int32_t connectionTerminate(HPYL handle);

}  // namespace pyl
