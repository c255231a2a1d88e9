// Shared memory that another process may shrink: a read or write past the
// object's new end raises SIGBUS, which would end this process for what
// another did. Every mapping listed here is guarded: the SIGBUS handler
// puts zero-filled private pages where the mapping was, so the access that
// faulted and every later one complete, and marks the mapping lost for its
// owner to notice and drop. A SIGBUS anywhere else goes to the handler that
// was there before (or ends the process as it would have).
#pragma once

#include <cstddef>

#include "oslayer_export.h"

namespace osl {

// The mappings a process can have guarded at once.
inline constexpr int kMappingGuardSlots = 16384;

// Lists a mapping of `bytes` bytes at `begin` (installing the handler at
// the first call): its slot, or -1 when every slot is taken.
OSLAYER_EXPORT int guardMapping(void* begin, size_t bytes);
// Takes the mapping off the list; call it before the mapping is unmapped.
OSLAYER_EXPORT void unguardMapping(int slot);
// Whether an access past the object's end has replaced the mapping.
OSLAYER_EXPORT bool mappingLost(int slot);

}  // namespace osl
