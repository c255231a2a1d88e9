// The reference count of the layer's own small objects (error objects,
// type information, enumerators, class factories): atomic, and the object
// deletes itself at zero.
#pragma once

#include <atomic>

#include "com/types.h"

namespace com::detail {

class RefCount {
 public:
  ULONG add() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  // The count after the release; the caller deletes the object at 0.
  ULONG release() { return refs_.fetch_sub(1, std::memory_order_acq_rel) - 1; }

 private:
  std::atomic<ULONG> refs_{1};
};

}  // namespace com::detail
