// The storage of closed handles. A handle is the address of its container,
// so a closed handle a caller still holds would name the next container the
// heap put at that address; the storage of a closed container is held back
// until many later ones were closed, least recently closed first.
#pragma once

#include <cstddef>

namespace zemhf {

void* takeHandleStorage(std::size_t size);
// Holds the storage of a destroyed container; frees the longest held.
void holdHandleStorage(void* storage) noexcept;

}  // namespace zemhf
