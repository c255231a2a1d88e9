// What built-in routines share: their arguments read as the classes the
// binder converted them to, and their results made on the run's heap.
#pragma once
#include <cstdint>

#include "zemdata/object.h"
#include "zemutil/error_raise.h"

// Argument `index` as the class T. The binder has converted it to the
// parameter's type, so anything else is an internal fault.
template <typename T>
T& zemMpArg(ZemDcObjectRef* args, int32_t index) {
  T* value = args[index] ? static_cast<T*>(args[index]->cast(T::TYPE_ID)) : nullptr;
  ZEM_CHECK(value != nullptr, __FILE__);
  return *value;
}
