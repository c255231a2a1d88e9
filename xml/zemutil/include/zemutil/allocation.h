// The library's allocation function. Blocks it hands out are released with
// zemOperatorDelete (the C library's free).
#pragma once

#include <cstddef>

#include "zem_export.h"

// At least size bytes; exhaustion raises the out-of-memory error.
ZEM_EXPORT void* zemOperatorNew(size_t size);
// Releases a block of zemOperatorNew; null is ignored.
ZEM_EXPORT void zemOperatorDelete(void* block);

// Deleter for owning a zemOperatorNew block in a std::unique_ptr.
struct ZemOperatorDeleter {
  void operator()(void* block) const { zemOperatorDelete(block); }
};
