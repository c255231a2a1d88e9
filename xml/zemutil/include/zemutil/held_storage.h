// The storage of objects that callers name by their address (the handles
// and handed-out blocks of the C and Java bindings). A freed address a
// caller still holds would name whatever the heap put there next; the
// storage of a freed object is held back until many later ones were freed,
// and the longest held goes back to the heap first.
#pragma once

#include <cstddef>

#include "zem_export.h"

// How held storage goes back to the heap at last.
using ZemStorageRelease = void (*)(void* storage);

// Takes the storage of a freed object of size bytes; release frees it at
// last (null: the global operator delete). Storage too large to hold goes
// back at once. Null is ignored; never throws.
ZEM_EXPORT void zemHoldFreedStorage(void* storage, std::size_t size,
                                    ZemStorageRelease release = nullptr) noexcept;
