// Objects of this library made through the allocation relay, so that
// exhaustion raises the family's out-of-memory error.
#pragma once

#include <cstdlib>
#include <new>
#include <utility>

#include "vobutil/allocation.h"

namespace vobutil {

template <typename T, typename... Args>
T* relayNew(Args&&... args) {
  void* storage = VobNewRelay::newOper(sizeof(T));
  try {
    return new (storage) T(std::forward<Args>(args)...);
  } catch (...) {
    std::free(storage);
    throw;
  }
}

template <typename T>
void relayDelete(T* object) {
  if (!object) return;
  object->~T();
  std::free(object);
}

}  // namespace vobutil
