// Matching a compiled map's operations against the shapes the flat roads
// take: an operation of exactly one class, a read of the source or target
// variable.
#pragma once
#include <cstdint>
#include <typeinfo>

#include "machine/operations.h"

namespace zem_flat {

inline constexpr uint32_t kSourceVar = 0;
inline constexpr uint32_t kTargetVar = 1;

// The operation as a T when it is of that very class (a subclass could
// do more).
template <typename T>
const T* exactly(const ZemMpOp* op) {
  return op != nullptr && typeid(*op) == typeid(T) ? static_cast<const T*>(op) : nullptr;
}

inline bool isVar(const ZemMpOp* op, uint32_t index) {
  const auto* get = exactly<ZemMpOpGetVar>(op);
  return get != nullptr && get->getVarIndex() == static_cast<int32_t>(index);
}

}  // namespace zem_flat
