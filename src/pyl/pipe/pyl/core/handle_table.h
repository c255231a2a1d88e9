// The process-wide handle table. A handle is a 32-bit value (slot and
// generation, combined with one fixed mask); it is looked up, never
// dereferenced, so a stale, foreign or made-up handle is simply not found.
// Look-ups take no lock; creating and retiring handles do.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "core/static_tls.h"

namespace pyl {

// The exclusive-or mask of every handle of the library.
inline constexpr uint32_t PYL_HANDLE_MASK = 0x5C3A96E5;

// Enters a block under its signature (the kind of handle); 0 when the table
// is full.
uint32_t handleCreate(void* block, uint32_t signature);

// The kind (signature) of a live handle, 0 when there is none.
uint32_t handleKind(uint32_t handle);

// The handle of a live block, 0 when it has none.
uint32_t handleOf(const void* block);

// Retires the handle of a block that is about to be freed; a block without
// one is ignored.
void handleRetireBlock(const void* block);

namespace handle_detail {

struct Pin {
  uint32_t handle;
  uint32_t signature;
  void* block;
  const std::atomic<uint32_t>* generation;  // the handle's slot
  uint32_t expected;
};
constexpr int kPins = 2;
// Plain thread-local storage: read inline, with no wrapper call.
extern PYL_STATIC_TLS __thread Pin pins[kPins];

void* tableLookup(uint32_t handle, uint32_t signature);
void* tableLookupKind(uint32_t handle, uint32_t& kind);

// Fills pin for a block a look-up of the handle under the signature has
// just given; false (pin untouched) when the handle is not live.
bool makePin(uint32_t handle, void* block, uint32_t signature, Pin& pin);

// Whether a filled pin still holds: its handle was not retired and the
// block's first word still holds its kind.
inline bool pinHolds(const Pin& pin) {
  if (pin.generation->load(std::memory_order_acquire) != pin.expected) return false;
  uint32_t first;
  std::memcpy(&first, pin.block, sizeof first);
  return first == pin.signature;
}

// The pin of a handle while it holds, null otherwise.
inline const Pin* livePin(uint32_t handle) {
  for (const Pin& pin : pins) {
    if (pin.handle != handle || handle == 0) continue;
    return pinHolds(pin) ? &pin : nullptr;
  }
  return nullptr;
}

}  // namespace handle_detail

// For the life of the object, look-ups of the handle by the calling thread
// are answered without the table, as long as the handle was not retired and
// the block's first word still holds its kind: one road call looks its
// theme and route up dozens of times. A pinned block is one the thread
// itself would free. Pins nest; the two innermost take effect.
class HandlePin {
 public:
  HandlePin(uint32_t handle, void* block, uint32_t signature);
  ~HandlePin();
  HandlePin(const HandlePin&) = delete;
  HandlePin& operator=(const HandlePin&) = delete;

 private:
  handle_detail::Pin saved_{};
  int index_ = -1;
};

// The block of a live handle of the given kind whose first word still holds
// that signature; null otherwise (0, stale, made up, other kind).
inline void* handleLookup(uint32_t handle, uint32_t signature) {
  if (handle == 0) return nullptr;  // the end of a list, or no handle given
  if (const handle_detail::Pin* pin = handle_detail::livePin(handle))
    return signature == pin->signature ? pin->block : nullptr;
  return handle_detail::tableLookup(handle, signature);
}

// The block of a live handle whose first word still holds the handle's
// kind, with that kind in `kind`; null and kind 0 otherwise.
inline void* handleLookupKind(uint32_t handle, uint32_t& kind) {
  if (const handle_detail::Pin* pin = handle_detail::livePin(handle)) {
    kind = pin->signature;
    return pin->block;
  }
  return handle_detail::tableLookupKind(handle, kind);
}

template <class T>
T* handleBlock(uint32_t handle, uint32_t signature) {
  return static_cast<T*>(handleLookup(handle, signature));
}

}  // namespace pyl
