// The storage of objects that callers name by their address (the handles
// of the C and Java bindings). A closed handle a caller still holds would
// name whatever the heap put at that address next; the storage of a
// destroyed object is held back until many later ones were destroyed, and
// the longest held goes back to the heap first.
#pragma once

#include "zem_export.h"

// Takes the storage of a destroyed object that came from the global
// operator new; null is ignored. Never throws.
ZEM_EXPORT void zemHoldFreedStorage(void* storage) noexcept;
