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
//
// With records: the caller's initialisation record (version 4 or more the
// full form, else the level-3 form) seeds the element's details and, on
// success, receives them as used in its own form; the exit word receives
// the word of the connection's directory exit; fromExits receives the
// inline-service data the exits handed back (the definition's hFromILS,
// or a new handle, or 0 when they handed none).
struct PylSetUpRecords {
  void* initRecord = nullptr;
  uint32_t exitWord = 0;
  HPYLILS fromExits = 0;
};
int32_t connectionInitialize(uint32_t initType, const PYLAPPDEF* appDef, HPYL* handle,
                             PylSetUpRecords* records = nullptr);

// Closes a connection of the calling thread: caches, unit of work, service
// exits, routes, the other exits, its memory, and the thread's themes and
// context when it was the thread's last connection. 1, or 0 for a handle
// that leads to no connection of the thread.
int32_t connectionTerminate(HPYL handle);

}  // namespace pyl
