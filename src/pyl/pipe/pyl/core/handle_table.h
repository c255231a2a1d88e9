// The process-wide handle table. A handle is a 32-bit value (slot and
// generation, combined with one fixed mask); it is looked up, never
// dereferenced, so a stale, foreign or made-up handle is simply not found.
// Look-ups take no lock; creating and retiring handles do.
#pragma once

#include <cstdint>

namespace pyl {

// The exclusive-or mask of every handle of the library.
inline constexpr uint32_t PYL_HANDLE_MASK = 0x5C3A96E5;

// Enters a block under its signature (the kind of handle); 0 when the table
// is full.
uint32_t handleCreate(void* block, uint32_t signature);

// The block of a live handle of the given kind whose first word still holds
// that signature; null otherwise (0, stale, made up, other kind).
void* handleLookup(uint32_t handle, uint32_t signature);

// The block of a live handle whose first word still holds the handle's
// kind, with that kind in `kind`; null and kind 0 otherwise.
void* handleLookupKind(uint32_t handle, uint32_t& kind);

// The kind (signature) of a live handle, 0 when there is none.
uint32_t handleKind(uint32_t handle);

// The handle of a live block, 0 when it has none.
uint32_t handleOf(const void* block);

// Retires the handle of a block that is about to be freed; a block without
// one is ignored.
void handleRetireBlock(const void* block);

template <class T>
T* handleBlock(uint32_t handle, uint32_t signature) {
  return static_cast<T*>(handleLookup(handle, signature));
}

}  // namespace pyl
