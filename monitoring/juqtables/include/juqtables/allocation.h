// Allocation of the tables' own objects (managers, request objects,
// references, lists): null instead of an exception when memory runs out,
// so each caller takes its own failure road. Tests make allocations fail
// on purpose to walk those roads.
#pragma once

#include <new>
#include <utility>

namespace juqtables {

// Lets `successes` more allocations succeed, then fails every one; a
// negative number lets all succeed again.
void failAllocationsAfter(int successes);
// False when the allocation must fail.
bool allocationAllowed();

template <class T, class... Args>
T* allocate(Args&&... args) {
  if (!allocationAllowed()) return nullptr;
  try {
    return new T(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace juqtables
